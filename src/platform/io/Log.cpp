/*
 * Sends each log line through one logger to stderr and, once Init has set it, to a rotating file.
 * The logger passes everything on, and each sink applies its own threshold. The shared state is
 * built on first use, so Write works before Init and in the middle of it. LogCapture objects enter
 * themselves in that state, and Write hands them each line before the thresholds apply.
 */
#include "platform/io/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/io/FileOps.h"

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  // Reached only for a value outside the enum.
  return spdlog::level::info;
}

// The sinks are also held by the logger. These extra pointers let Init and SetStderrLevel reach
// one of them later.
struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  std::shared_ptr<spdlog::sinks::sink> fileSink;  // the one log file, when set
  // Not owned: each LogCapture adds itself and must take itself out before it dies.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState s = [] {
    LogState st;
    st.stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // The console shows what needs attention; the file keeps everything.
    st.stderrSink->set_level(ToSpd(Log::kDefaultStderrLevel));
    st.logger = std::make_shared<spdlog::logger>("brasquell", st.stderrSink);
    st.logger->set_pattern("%v");
    st.logger->set_level(spdlog::level::trace);
    if (const char* env = std::getenv("BRASQUELL_LOG_LEVEL")) {
      LogLevel level;
      // Text that is not a level name leaves the default in place. A later Init overrides this
      // with its own argument.
      if (Log::ParseLevel(env, level)) st.stderrSink->set_level(ToSpd(level));
    }
    return st;
  }();
  return s;
}

}  // namespace

namespace Log {

void Init(const std::filesystem::path& logFile, LogLevel stderrLevel) {
  auto& s = State();
  s.stderrSink->set_level(ToSpd(stderrLevel));
  if (s.fileSink) {
    // The flushing thread walks the sinks: stop it before they change.
    spdlog::flush_every(std::chrono::seconds(0));
    // Pushes out the buffered lines of the old file before its sink is dropped.
    s.fileSink->flush();
    auto& sinks = s.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.fileSink), sinks.end());
    s.fileSink.reset();
  }
  if (logFile.empty()) return;
  // The log names the player and their files: private, like the save.
  spdlog::file_event_handlers handlers;
  // Creates the file with the private mode before spdlog opens it, since spdlog's own open would
  // use the default permissions.
  handlers.before_open = [](const spdlog::filename_t& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                          Files::kPrivateFileMode);
    if (fd >= 0) ::close(fd);
  };
  handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
    // The mode given above only counts for a new file, so one that already exists is narrowed
    // here.
    if (file) ::fchmod(::fileno(file), Files::kPrivateFileMode);
  };
  try {
    // Rotates at 4 MiB and keeps 2 older files, so about 12 MiB in all. The false means no
    // rotation on opening, so a new run appends.
    auto fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        logFile.string(), 4 * 1024 * 1024, 2, false, handlers);
    fileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    fileSink->set_level(spdlog::level::debug);
    s.logger->sinks().push_back(fileSink);
    s.fileSink = fileSink;
  } catch (const spdlog::spdlog_ex& e) {
    // The stderr sink is still attached, so this warning gets out and logging goes on without a
    // file.
    Write(LogLevel::Warning, std::string("Log: cannot open log file: ") + e.what());
    return;
  }
  // A crash must not take the last lines with it: warnings and errors reach
  // the file at once, everything else within kFlushSeconds.
  s.logger->flush_on(spdlog::level::warn);
  // The periodic flush only reaches registered loggers, and registering the same name twice
  // throws, which a second Init would otherwise do.
  if (!spdlog::get(s.logger->name())) spdlog::register_logger(s.logger);
  spdlog::flush_every(std::chrono::seconds(kFlushSeconds));
}

void SetStderrLevel(LogLevel level) {
  State().stderrSink->set_level(ToSpd(level));
}

// The match is exact and case-sensitive: "warn" is accepted, "WARN" is not. On false, out is left
// untouched.
bool ParseLevel(std::string_view text, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> names[] = {
      {"debug", LogLevel::Debug},  {"info", LogLevel::Info},   {"warning", LogLevel::Warning},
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
  // The line is passed as an argument, not as the format, so braces in it are printed as they are.
  s.logger->log(ToSpd(level), "{}", line);
}

}  // namespace Log

LogCapture::LogCapture() {
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& v = State().captures;
  // Without this, Write would go on using a pointer to a destroyed object.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds 1. An empty text matches every
// line.
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(text) != std::string::npos;
  }));
}
