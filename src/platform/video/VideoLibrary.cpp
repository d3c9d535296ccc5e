/*
 * Loads the video module on first use and hands out its encoder name and writers. Get keeps the
 * outcome of a single Load, so a failure is remembered too and not tried again; EncoderName and
 * CreateWriter then copy the stored reason into `why`. Load binds the entry symbol, passes it the
 * host's log function and accepts the returned table only after checking its abi and both function
 * pointers.
 */
#include "platform/video/VideoLibrary.h"

#include <memory>

#include "platform/io/Log.h"
#include "platform/util/SharedLibrary.h"
#include "platform/video/VideoModuleAbi.h"

// Stops the build if the module's copy of the warning level drifts from LogLevel.
static_assert(kVideoModuleWarning == int(LogLevel::Warning));

namespace {
void HostLog(int level, const char* line) {
  // The module sends plain ints; one out of range becomes Warning, so the cast yields a known
  // level.
  if (level < int(LogLevel::Debug) || level > int(LogLevel::Error)) level = int(LogLevel::Warning);
  Log::Write(LogLevel(level), line ? line : "");
}

struct Loaded {
  const VideoModuleApi* api = nullptr;
  std::string error;  // why api is missing
};

Loaded Load() {
  Loaded out;
  // Kept for the whole process: writers' code lives in it.
  auto so = SharedLibrary::OpenFirst(VideoLibrary::Candidates(), "video module", &out.error);
  VideoModuleEntry entry = nullptr;
  if (so && so->Bind(entry, kVideoModuleEntryName, &out.error)) {
    static const VideoModuleHost host{kVideoModuleAbi, &HostLog};
    out.api = entry(&host);
    if (!out.api || out.api->abi != kVideoModuleAbi || !out.api->encoderName ||
        !out.api->createWriter) {
      out.api = nullptr;
      out.error = so->soname() + " is from another build of the game";
    }
  }
  if (out.api) {
    Log::Debug("VideoLibrary: loaded " + so->soname());
    SharedLibrary::KeepForProcess(std::move(so));
  } else {
    Log::Warning("VideoLibrary: " + out.error);
  }
  return out;
}

const Loaded& Get() {
  // Initialising a local static is thread-safe, so simultaneous first calls still load once.
  static const Loaded loaded = Load();
  return loaded;
}
}  // namespace

std::vector<std::filesystem::path> VideoLibrary::Candidates() {
  return SharedLibrary::ModuleCandidates("BRASQUELL_VIDEO_MODULE", kModuleFile,
                                         BRASQUELL_BUILD_VIDEO_MODULE);
}

std::string VideoLibrary::EncoderName(std::string* why) {
  const Loaded& l = Get();
  if (!l.api) {
    if (why) *why = l.error;
    return "";
  }
  std::string name = l.api->encoderName();
  if (name.empty() && why) *why = "this machine's FFmpeg has no H.264 or VP9 encoder";
  return name;
}

VideoWriterPtr VideoLibrary::CreateWriter(std::string* why) {
  const Loaded& l = Get();
  if (!l.api) {
    if (why) *why = l.error;
    return nullptr;
  }
  VideoWriterPtr writer(l.api->createWriter());
  if (!writer && why) *why = "out of memory";
  return writer;
}
