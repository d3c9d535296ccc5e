// brasquell screenshot: renders frames offscreen and writes the last one as PNG
// (in the desktop module; its options are parsed here).
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/brasquell/DesktopLibrary.h"
#include "platform/app/CommandLine.h"

namespace {
const CommandRegistration kScreenshot(
    "screenshot", "Render offscreen and write the last frame as a PNG",
    [](CLI::App& sub, const GlobalOptions&) {
      // Static, since the parser writes into it after this lambda has returned and the function
      // below reads it without capturing it.
      static ScreenshotOptions o;
      sub.add_option("--frames", o.frames, "Frames to run before the picture")
          ->check(CLI::Range(1, 100000));
      sub.add_option("--out", o.out, "PNG file to write");
      // Only tests that the size can be read; the text itself is kept in o.size and handed on to
      // the module.
      sub.add_option("--size", o.size, "Picture size, WxH")->check([](const std::string& v) {
        return CommandLine::ParseSize(v, 16, 8192)
                   ? std::string()
                   : std::string("must look like 1280x720, each side 16 to 8192");
      });
      sub.add_option("--stadium", o.stadium, "With --stadium-only: the stadium number")
          ->check(CLI::Range(0, 10));
      // The default of -1 lies outside this range on purpose: checks run on typed values only, so
      // leaving the option out still means the stored or automatic level, while typing -1 is
      // refused.
      sub.add_option("--quality", o.quality, "Graphics quality level: 0 Low, 1 Medium, 2 High")
          ->check(CLI::Range(0, 2));
      sub.add_flag("--stadium-only", o.stadiumOnly, "Only the stadium, no match");
      // This option and --menu, --season and --scene have no check here; their text reaches the
      // module as typed.
      sub.add_option("--mode", o.mode,
                     "A game-mode entry to show instead of the demonstration (GameModeSkillgame)");
      sub.add_option("--menu", o.menu,
                     "A layout of data/ui (MenuDemo, Dialog, ...), opened; MenuPause and "
                     "MenuRecord over the match");
      sub.add_option("--season", o.season,
                     "With --menu: a competition state ENTRY,SEASON,DAYS[,PAGE] "
                     "(GameModeSeasonLeagues,SeasonCoastlineLeagueShort,3,1)");
      sub.add_option("--scene", o.scene,
                     "An application scene (Splash, Loading, Menu) after --frames frames");
      sub.add_option("--skillgame-level", o.skillgame.level,
                     "With --mode GameModeSkillgame: play the levels before this one first")
          ->check(CLI::Range(1, 100));
      sub.add_flag("--skillgame-penalty", o.skillgame.penalty,
                   "With --skillgame-level: the level before ends with a ball missed");
      sub.add_flag("--skillgame-result", o.skillgame.result,
                   "With --mode GameModeSkillgame: the whole course played, the result screen");
      // Takes two to four values after one option name: '1 0' is one team with its kit, '1 0 2 1'
      // is two. Only their number is checked here.
      sub.add_option("--kit-preview", o.kitPreview,
                     "TEAM KIT [TEAM2 KIT2]: the set-up menu's two kit pictures (kit 0-3)")
          ->expected(2, 4);
      sub.add_option("--celebration", o.celebration,
                     "goal or title: a goal scored by team 1, or the final whistle on a 2:0 win "
                     "(with --mode and --season, a competition's deciding match)")
          ->check(CLI::IsMember({"goal", "title"}));
      // FiniteIn supplies the check's answer, empty for a number within -45 to 45, and so also
      // keeps out NaN and infinity.
      sub.add_option("--camera-x", o.cameraX, "Camera position along the pitch")
          ->check([](const std::string& v) { return CommandLine::FiniteIn(v, -45.0, 45.0); });
      // The subcommand is captured by reference because the function asks it below which options
      // were typed; it has to outlive this set-up.
      return std::function<int()>([&sub] {
        std::string why;
        // count() shows whether the level was typed, whatever its value, so a level equal to the
        // default still asks for a stage. Either flag alone does so too.
        o.skillgameStage =
            sub.count("--skillgame-level") || o.skillgame.penalty || o.skillgame.result;
        // A rule between two options, which the checks of single options cannot express. For
        // example, --skillgame-result alone leaves the mode empty and ends here with 2, before the
        // module is loaded.
        if (o.skillgameStage && o.mode != "GameModeSkillgame") {
          std::cerr << "brasquell screenshot: the --skillgame options need --mode "
                       "GameModeSkillgame\n";
          return 2;
        }
        // Fills in the reason only when it returns null, so it is still empty for the module's own
        // message afterwards.
        const DesktopModuleApi* desktop = DesktopLibrary::Get(&why);
        if (!desktop) {
          std::cerr << "brasquell screenshot: cannot render: " << why << std::endl;
          return 1;
        }
        const int rc = desktop->screenshot(o, why);
        if (rc != 0)  // after the renderer and the scene have shut down and logged
          std::cerr << "brasquell screenshot: " << (why.empty() ? "failed" : why) << std::endl;
        return rc;
      });
    });
}  // namespace
