// brasquell replay --seed N --at SECONDS --out FILE: plays a seeded
// demonstration to that time, opens the replay and saves it (the last ten
// seconds at most) as a video file, rendered offscreen in the desktop module.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "apps/brasquell/DesktopLibrary.h"
#include "platform/app/CommandLine.h"

namespace {
// Shared by the range check of --at, whose help text repeats the number by hand; change both
// together.
constexpr double kMaxSeconds = 3600.0;

// The values the parser cannot check alone (exit 2), then the module's run.
int Run(const ReplayOptions& o, const GlobalOptions& global, std::string& why) {
  // required() below makes sure the option is present; an empty value, as from an unset shell
  // variable, is caught here.
  if (o.out.empty()) {
    why = "--out FILE is needed";
    return 2;
  }
  // A bare name such as clip.mp4 has an empty parent path and goes to the current directory, so
  // there is nothing to look up; for out/clip.mp4 the folder out must exist.
  const std::filesystem::path folder = std::filesystem::path(o.out).parent_path();
  // With an error code is_directory does not throw; a path that cannot be examined simply counts
  // as no folder.
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    why = "cannot write " + o.out + ": there is no folder " + folder.string();
    return 2;
  }
  if (!o.stills.empty() && !std::filesystem::is_directory(o.stills, ec)) {
    why = "--stills: there is no folder " + o.stills;
    return 2;
  }
  if (!CommandLine::ParseSize(o.size, 16, 8192)) {
    why = "--size must look like 1280x720, each side 16 to 8192";
    return 2;
  }
  // Loaded last, so that a bad value ends with 2 without the cost of the module, and 1 is left for
  // a module that cannot be had.
  const DesktopModuleApi* desktop = DesktopLibrary::Get(&why);
  if (!desktop) {
    why = "cannot render: " + why;
    return 1;
  }
  return desktop->replay(o, global, why);
}

const CommandRegistration kReplay(
    "replay", "Play a seeded demonstration to a time and save its replay as a video",
    [](CLI::App& sub, const GlobalOptions& global) {
      static ReplayOptions o;
      // A CLI11 check returns an empty string to accept the value, or the message to print when it
      // refuses it.
      sub.add_option("--at", o.at, "Seconds of the match at which the replay opens (2-3600)")
          ->check([](const std::string& v) { return CommandLine::FiniteIn(v, 2.0, kMaxSeconds); });
      sub.add_option("--out", o.out, "Video file to write (.mp4, or .webm without H.264)")
          ->required();
      sub.add_option("--size", o.size, "Picture size, WxH (even sides)")
          ->check([](const std::string& v) {
            return CommandLine::ParseSize(v, 16, 8192)
                       ? std::string()
                       : std::string("must look like 1280x720, each side 16 to 8192");
          });
      sub.add_option("--camera", o.camera, "Follow, GoalLeft, GoalRight or Top")
          ->check(CLI::IsMember({"Follow", "GoalLeft", "GoalRight", "Top"}));
      sub.add_option("--stills", o.stills, "A folder for a picture of the replay from each camera");
      sub.add_option("--threads", o.threads, "Encoder threads (0: as many as useful)")
          ->check(CLI::Range(0, 64));
      return std::function<int()>([&global] {
        std::string why;
        // Run and the module only fill in the reason; it is printed once, here. A non-zero code
        // without a reason still gives a line, with the word failed.
        const int rc = Run(o, global, why);
        if (rc != 0)
          std::cerr << "brasquell replay: " << (why.empty() ? "failed" : why) << std::endl;
        return rc;
      });
    });
}  // namespace
