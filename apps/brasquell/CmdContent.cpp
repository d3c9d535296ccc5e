// brasquell content check [DIR] [--ui DIR]: validates the content documents and the UI layouts.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "menus/MenuLayoutTypes.h"
#include "menus/layout/UiLayoutBuilder.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "profile/ContentCheck.h"
#include "skillgame/SkillgameLevels.h"

namespace {
// The inner lambda only sets up the parser; the work sits in the function it returns, which runs
// after the command line has been parsed.
const CommandRegistration kContent(
    "content", "Content tools: 'content check [DIR]' validates the content documents",
    [](CLI::App& sub, const GlobalOptions&) {
      // Static because CLI11 keeps references to these strings and fills them after this lambda
      // has returned, and because the captureless function below reads them; plain locals would be
      // gone by then.
      static std::string dir, uiDir;
      CLI::App* check = sub.add_subcommand("check", "Validate a content folder (default: shipped)");
      check->add_option("dir", dir, "Content folder");
      check->add_option("--ui", uiDir, "UI layouts folder (default: shipped)");
      sub.require_subcommand(1);
      return std::function<int()>([] {
        const std::filesystem::path path =
            dir.empty() ? Paths::AssetDir() / "content" : std::filesystem::path(dir);
        // The report quotes the reader's messages; the log need not repeat them.
        Log::SetStderrLevel(LogLevel::Off);
        // A failure here is remembered, not returned, so the levels and the layouts are still
        // checked and one run reports the problems of all three.
        bool ok = ContentCheck::CheckFolder(path, std::cout);
        // The skill game's levels, where the folder has them.
        if (const auto levels = path / SkillgameLevels::kFileName;
            std::filesystem::exists(levels)) {
          std::vector<SkillgameLevelDefinition> defs;
          std::vector<ContentIssue> issues;
          // Check is skipped when Load fails, so half-read definitions are not judged. The issues
          // go into one list and are printed below whichever step found them.
          if (SkillgameLevels::Load(levels, defs, issues) &&
              SkillgameLevels::Check(defs, levels.filename().string(), issues))
            std::cout << "skill game '" << levels.filename().string()
                      << "' is valid: " << defs.size() << " levels\n";
          for (const ContentIssue& i : issues) std::cout << i.text() << "\n";
          // An issue fails the command even when Load and Check both returned true.
          ok = ok && issues.empty();
        }
        MenuLayoutTypes::Register(UiLayoutRegistry::Instance());
        const std::filesystem::path ui =
            uiDir.empty() ? UiLayoutBuilder::Folder() : std::filesystem::path(uiDir);
        std::vector<std::string> faults = UiLayoutBuilder::CheckFolder(ui);
        for (const std::string& f : faults) std::cout << f << "\n";
        if (faults.empty()) std::cout << "UI layouts: " << ui.string() << " is sound\n";
        // Exit code 0 needs both parts: with ok true and one layout fault the result is 1.
        return ok && faults.empty() ? 0 : 1;
      });
    });
}  // namespace
