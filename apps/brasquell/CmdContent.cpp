// brasquell content check [DIR]: validates the content documents.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "profile/ContentCheck.h"
#include "skillgame/SkillgameLevels.h"

namespace {
const CommandRegistration kContent(
    "content", "Content tools: 'content check [DIR]' validates the content documents",
    [](CLI::App& sub, const GlobalOptions&) {
      static std::string dir;
      CLI::App* check = sub.add_subcommand("check", "Validate a content folder (default: shipped)");
      check->add_option("dir", dir, "Content folder");
      sub.require_subcommand(1);
      return std::function<int()>([] {
        const std::filesystem::path path =
            dir.empty() ? Paths::AssetDir() / "content" : std::filesystem::path(dir);
        // The report quotes the reader's messages; the log need not repeat them.
        Log::SetStderrLevel(LogLevel::Off);
        bool ok = ContentCheck::CheckFolder(path, std::cout);
        // The skill game's levels, where the folder has them.
        if (const auto levels = path / SkillgameLevels::kFileName;
            std::filesystem::exists(levels)) {
          std::vector<SkillgameLevelDefinition> defs;
          std::vector<ContentIssue> issues;
          if (SkillgameLevels::Load(levels, defs, issues) &&
              SkillgameLevels::Check(defs, levels.filename().string(), issues))
            std::cout << "skill game '" << levels.filename().string()
                      << "' is valid: " << defs.size() << " levels\n";
          for (const ContentIssue& i : issues) std::cout << i.text() << "\n";
          ok = ok && issues.empty();
        }
        return ok ? 0 : 1;
      });
    });
}  // namespace
