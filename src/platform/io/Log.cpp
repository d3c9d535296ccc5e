#include "platform/io/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState s = [] {
    LogState st;
    st.stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    st.stderrSink->set_level(spdlog::level::info);
    st.logger = std::make_shared<spdlog::logger>("brasquell", st.stderrSink);
    st.logger->set_pattern("%v");
    st.logger->set_level(spdlog::level::trace);
    if (const char* env = std::getenv("BRASQUELL_LOG_LEVEL")) {
      LogLevel level;
      if (Log::ParseLevel(env, level)) st.stderrSink->set_level(static_cast<spdlog::level::level_enum>(
          level == LogLevel::Off ? spdlog::level::off : static_cast<int>(level) + 1));
    }
    return st;
  }();
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Log {

void Init(const std::filesystem::path& logFile, LogLevel stderrLevel) {
  auto& s = State();
  s.stderrSink->set_level(ToSpd(stderrLevel));
  if (logFile.empty()) return;
  try {
    auto fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logFile.string(),
                                                                           4 * 1024 * 1024, 2);
    fileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    fileSink->set_level(spdlog::level::debug);
    s.logger->sinks().push_back(fileSink);
  } catch (const spdlog::spdlog_ex& e) {
    Write(LogLevel::Warning, std::string("Log: cannot open log file: ") + e.what());
  }
}

void SetStderrLevel(LogLevel level) { State().stderrSink->set_level(ToSpd(level)); }

bool ParseLevel(std::string_view text, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> names[] = {
      {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
      {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (const auto& [name, level] : names) {
    if (text == name) {
      out = level;
      return true;
    }
  }
  return false;
}

void Write(LogLevel level, std::string_view line) {
  auto& s = State();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(line)});
  s.logger->log(ToSpd(level), "{}", line);
}

}  // namespace Log

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(text) != std::string::npos;
  }));
}
