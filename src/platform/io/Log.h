#pragma once
// The developer log. Lines read "ClassName: message"; they go to stderr
// (warnings and errors unless told otherwise) and, once a log file is set, all
// of them to that file, which is flushed at every warning and error and at
// least every kFlushSeconds. Tests read them through LogCapture.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace Log {
constexpr LogLevel kDefaultStderrLevel = LogLevel::Warning;
constexpr int kFlushSeconds = 2;

// Sets the log file (appended, rotated at a few MiB, mode 0600; an empty path:
// none, and no flushing thread) and the stderr threshold. A later call
// replaces the file of an earlier one.
void Init(const std::filesystem::path& logFile, LogLevel stderrLevel);
void SetStderrLevel(LogLevel level);
// Parses "debug", "info", "warning", "error", "off".
bool ParseLevel(std::string_view text, LogLevel& out);

void Write(LogLevel level, std::string_view line);
inline void Debug(std::string_view line) {
  Write(LogLevel::Debug, line);
}
inline void Info(std::string_view line) {
  Write(LogLevel::Info, line);
}
inline void Warning(std::string_view line) {
  Write(LogLevel::Warning, line);
}
inline void Error(std::string_view line) {
  Write(LogLevel::Error, line);
}

template <class... A>
void Debugf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
}  // namespace Log

// Collects every line logged while it lives (all levels), for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // True when some line contains the text.
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<Line> lines_;
};
