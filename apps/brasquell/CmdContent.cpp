// brasquell content check [DIR]: validates the content documents.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "profile/ContentCheck.h"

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
        return ContentCheck::CheckFolder(path, std::cout) ? 0 : 1;
      });
    });
}  // namespace
