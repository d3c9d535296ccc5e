// brasquell save: inspect and edit save files (the logic is SaveTool).
#include <cmath>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "engine/GameEngine.h"
#include "engine/GameEngineBuildConfiguration.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "storage/DateTime.h"
#include "storage/NumberText.h"
#include "storage/SaveTool.h"
#include "storage/Utf8.h"

namespace {

// A value the typed table cannot hold faithfully is a bad command-line value:
// refused before the file is touched. Empty when fine.
std::string ValueProblem(const std::string& type, const std::string& value) {
  // Refuses text that is no number as well as one that is too large: 2147483648 is one past the
  // highest 32-bit value.
  if (type == "integer" && !NumberText::ParseInt32(value)) return "not a 32-bit integer";
  if (type == "real") {
    // Two separate refusals: text that does not parse at all, and text that parses to infinity or
    // NaN, which isfinite rejects.
    auto v = NumberText::ParseFloat(value);
    if (!v) return "not a real number";
    if (!std::isfinite(*v)) return "not a finite real number within the 32-bit range";
  }
  if (type == "bool") {
    // Case is folded first, so TRUE and Yes pass too.
    std::string v = Utf8::FoldCase(value);
    if (v != "true" && v != "yes" && v != "1" && v != "false" && v != "no" && v != "0")
      return "not a boolean (true, false, yes, no, 1, 0)";
  }
  if (type == "date" && !DateTime::Parse(value)) return "not a date (such as 2016-05-01T14:03:27Z)";
  // Type string arrives here unchecked, as any text is a valid string. The check on --type keeps
  // out names other than the five handled.
  return {};
}

// The subcommands share these fields, which works because exactly one of them runs. Note that key
// is the entry in the table, while keyText is the text for the cipher.
struct SaveArgs {
  std::string file, keyText, key, value, type, in, out;
  bool plain = false;
};

CommandRegistration reg(
    "save", "Inspect and edit save files", [](CLI::App& sub, const GlobalOptions& global) {
      auto args = std::make_shared<SaveArgs>();
      sub.require_subcommand(1);
      sub.add_option("--file", args->file, "The save file (default: the game's own)");
      auto* keyOpt = sub.add_option("--key-text", args->keyText, "Another key text");
      auto* plainOpt = sub.add_flag("--plain", args->plain, "The file is not enciphered");
      // A plain file needs no key, so giving both options is a parse error rather than one
      // silently winning.
      keyOpt->excludes(plainOpt);
      auto add = [&](const char* name, const char* what) {
        CLI::App* c = sub.add_subcommand(name, what);
        // Lets the options of save itself stand after the subcommand, as in 'save dump --file x'.
        c->fallthrough();
        return c;
      };
      CLI::App* dump = add("dump", "Print the table as an indented property list");
      CLI::App* get = add("get", "Print the value of KEY (a path with / allowed)");
      get->add_option("KEY", args->key)->required();
      CLI::App* set = add("set", "Store VALUE under KEY");
      set->add_option("KEY", args->key)->required();
      set->add_option("VALUE", args->value)->required();
      set->add_option("--type", args->type, "string, integer, real, bool or date")
          ->required()
          ->check(CLI::IsMember({"string", "integer", "real", "bool", "date"}));
      CLI::App* remove = add("remove", "Remove KEY");
      remove->add_option("KEY", args->key)->required();
      CLI::App* decrypt = add("decrypt", "Write the plain document of enciphered IN to OUT");
      CLI::App* encrypt = add("encrypt", "Write plain document IN enciphered to OUT");
      // Both commands bind to the same two fields; decrypt and encrypt differ only in which method
      // is called at the end.
      for (CLI::App* c : {decrypt, encrypt}) {
        c->add_option("IN", args->in)->required();
        c->add_option("OUT", args->out)->required();
      }
      // Copies the shared pointer and the parser's raw pointers. The parser owns what the latter
      // point to, so it must still exist when this function runs.
      return std::function<int()>([=, &global]() {
        // One clear line on stderr: the developer log goes to its file only.
        if (global.logLevel.empty()) Log::SetStderrLevel(LogLevel::Off);
        SaveToolOptions o;
        o.file = args->file;
        // An Option converts to true when it was given on the command line. The choice therefore
        // follows the presence of --key-text, not whether its text is empty.
        if (*keyOpt) {
          o.keyText = args->keyText;
        } else if (!args->plain) {
          // The key of the active build configuration, as the game itself uses.
          const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
          // Without an active configuration, or with an empty key in it, keyText keeps the default
          // of SaveToolOptions.
          if (c && !c->storageFileKey.empty()) o.keyText = c->storageFileKey;
        }
        o.plain = args->plain;
        SaveTool tool(o, std::cout, std::cerr);
        // parsed() tells which subcommand was given; its return value is the exit code of the
        // whole command.
        if (dump->parsed()) return tool.Dump();
        if (get->parsed()) return tool.Get(args->key);
        if (set->parsed()) {
          if (std::string why = ValueProblem(args->type, args->value); !why.empty()) {
            std::cerr << "brasquell save: bad value '" << args->value << "' for type " << args->type
                      << ": " << why << "\n";
            return 2;
          }
          return tool.Set(args->key, args->value, args->type);
        }
        if (remove->parsed()) return tool.Remove(args->key);
        if (decrypt->parsed()) return tool.Decrypt(args->in, args->out);
        // Only encrypt is left: require_subcommand(1) has already refused a command line without a
        // subcommand.
        return tool.Encrypt(args->in, args->out);
      });
    });

}  // namespace
