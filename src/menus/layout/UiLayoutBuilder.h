#pragma once
// Turns a layout document (data/ui/NAME.plist) into scene objects, and checks
// documents without building them. Faults read "<file>: <element>: <rule>".
//
//   auto doc = UiLayoutBuilder::LoadDocument("MenuDemo", &errors);
//   UiLayoutBuild b = UiLayoutBuilder::Build(*doc, *World::current(), canvas, "MenuDemo.plist");
//   if (!b.root) for (auto& e : b.errors) Log::Error(e);
//   GameObject* title = b.root->FindDescendant("labelTitle");
//
// A document with any fault builds nothing. The tree is built inactive and
// switched on (as the document says) only once every field and reference is
// set, so components wake with their fields in place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameEnginePropertyList;
class GameObject;
class World;
class UiLayoutTheme;

struct UiLayoutBuild {
  GameObject* root = nullptr;  // nullptr on any fault
  std::vector<std::string> errors;
  explicit operator bool() const { return root != nullptr; }
};

class UiLayoutBuilder {
 public:
  // `parent` may be null (a scene root); `file` names the document in faults.
  // The theme defaults to UiLayoutTheme::Current().
  static UiLayoutBuild Build(const GameEnginePropertyList& document, World& scene,
                             GameObject* parent, std::string_view file = "layout",
                             const UiLayoutTheme* theme = nullptr);
  // Reads and builds a file.
  static UiLayoutBuild BuildFile(const std::filesystem::path& file, World& scene,
                                 GameObject* parent);

  // Every fault of a document: unknown component or field, bad value, missing
  // reference, duplicate name, missing name/kind/root. Empty when it is sound.
  static std::vector<std::string> Check(const GameEnginePropertyList& document,
                                        std::string_view file,
                                        const UiLayoutTheme* theme = nullptr);
  // Reads and checks one file (a theme document is checked as a theme).
  static std::vector<std::string> CheckFile(const std::filesystem::path& file);
  // Every *.plist of a folder, the theme first; the faults of all of them.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& folder);

  // The shipped layouts' folder: <asset dir>/ui.
  static std::filesystem::path Folder();
  // data/ui/NAME.plist read as a document; nothing (and a fault) when unreadable.
  static std::optional<GameEnginePropertyList> LoadDocument(std::string_view name,
                                                            std::vector<std::string>* errors);
};
