/*
 * Sets up fontconfig once through a shared future and asks it for the font file that best matches
 * a pattern.
 */
#include "platform/render/gl/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace {
std::mutex gSetUpMutex;
std::shared_future<bool> gSetUp;

void StartSetUp(std::launch how) {
  std::lock_guard<std::mutex> lock(gSetUpMutex);
  // The first caller settles how the set-up runs; later calls find a valid future and change
  // nothing.
  if (!gSetUp.valid()) gSetUp = std::async(how, [] { return FcInit() == FcTrue; }).share();
}
}  // namespace

void WarmUpFontConfig() {
  StartSetUp(std::launch::async);
}

bool FontConfigReady() {
  StartSetUp(std::launch::deferred);  // no warm-up: set up on this thread
  return gSetUp.get();
}

std::string FindFontFile(const std::string& pattern) {
  std::string out;
  if (!FontConfigReady()) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied into out before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}
