/*
 * Appends events to a text file, one JSON line each. Append stamps the event with the current UTC
 * time and has Line build the text; Write then makes the folder, rotates a full file, and opens,
 * writes and closes the file for that one line. No descriptor stays open between events. failing_
 * is the state that links one write to the next and keeps repeated failures out of the log.
 */
#include "services/GameEngineAnalyticsEventFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "services/GameEngineAnalyticsJson.h"
#include "storage/DateTime.h"

namespace {
std::string OptionalText(const std::optional<std::string>& v) {
  return v ? GameEngineAnalyticsJson::Quote(*v) : "null";
}
}  // namespace

GameEngineAnalyticsEventFile::GameEngineAnalyticsEventFile(std::filesystem::path path,
                                                           std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::filesystem::path GameEngineAnalyticsEventFile::DefaultPath() {
  return Paths::DataDir() / "analytics" / "events.jsonl";
}

std::filesystem::path GameEngineAnalyticsEventFile::rotatedPath() const {
  std::filesystem::path p = path_;
  // Without an extension the suffix is just ".1", so "events" becomes "events.1".
  return p.replace_extension(".1" + path_.extension().string());
}

std::string GameEngineAnalyticsEventFile::Line(const GameEngineAnalyticsEvent& e,
                                               const std::string& time) {
  using GameEngineAnalyticsJson::Quote;
  // Quote escapes line breaks inside texts, so the closing one is the only raw newline and one
  // event stays one line. Absent fields are written as null, which gives each line the same keys.
  std::string line = "{\"time\":" + Quote(time) + ",\"name\":" + Quote(e.name) +
                     ",\"data\":" + GameEngineAnalyticsJson::Object(e.data) +
                     ",\"action\":" + OptionalText(e.action) +
                     ",\"label\":" + OptionalText(e.label) +
                     ",\"value\":" + (e.value ? std::to_string(*e.value) : "null") + "}\n";
  return line;
}

bool GameEngineAnalyticsEventFile::Append(const GameEngineAnalyticsEvent& event) {
  return Write(Line(event, DateTime::Now().ToRoundTripUtc()));
}

void GameEngineAnalyticsEventFile::Fail(const std::string& why) {
  // One line per run of failures: a full disk must not flood the log.
  if (!failing_)
    Log::Warning("GameEngineAnalyticsEventFile: cannot write " + path_.string() + ": " + why);
  failing_ = true;
}

bool GameEngineAnalyticsEventFile::Write(const std::string& line) {
  std::error_code ec;
  Files::EnsureDirectory(path_.parent_path());  // private, like the file
  const auto size = std::filesystem::file_size(path_, ec);
  // A missing file sets ec and simply skips rotation. With maxBytes_ 100 and 90 bytes present, a
  // line of 10 still fits and one of 11 rotates. An empty file is not rotated, so a line longer
  // than the limit is still written.
  if (!ec && size > 0 && size + line.size() > maxBytes_) {
    std::filesystem::rename(path_, rotatedPath(), ec);
    // The event is given up here rather than letting the file grow past its limit.
    if (ec) return Fail("cannot rotate: " + ec.message()), false;
  }
  // Owner only: the events describe what this user played.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(std::strerror(errno)), false;
  std::size_t done = 0;
  bool ok = true;
  // write may take only part of the line, so done marks where to go on. An interrupted call is
  // repeated; zero bytes counts as failure, or the loop might never end.
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? std::strerror(errno) : "nothing written");
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A success ends the run of failures, so the next failure is logged again.
  if (ok) failing_ = false;
  return ok;
}
