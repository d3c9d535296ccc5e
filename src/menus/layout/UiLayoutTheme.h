#pragma once
// The one look of every menu: named colours, fonts, panel styles, the focus
// highlight, button state tints and the open/close transition lengths, read
// from data/ui/Theme.plist. Layouts refer to its entries as "@name".
//
//   const UiLayoutTheme& t = UiLayoutTheme::Current();
//   glm::vec4 c = t.Color("@accent").value_or(glm::vec4(1));
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class GameEnginePropertyList;

struct UiLayoutFont {
  std::string face = "text";  // "display" or "text"
  float size = 32.0f;         // canvas units
  bool bold = false;
};

struct UiLayoutPanel {
  std::string sprite;  // a sprite of the UI atlas ("rounded16"); empty: a plain rectangle
  glm::vec4 color{1.0f};
  float borderScale = 1.0f;  // nine-slice borders: canvas units per sprite pixel
};

struct UiLayoutButtonTints {
  glm::vec4 normal{1.0f}, highlighted{1.0f}, pressed{0.8f, 0.8f, 0.8f, 1.0f},
      disabled{0.5f, 0.5f, 0.5f, 0.6f};
};

class UiLayoutTheme {
 public:
  std::map<std::string, glm::vec4, std::less<>> colors;
  std::map<std::string, UiLayoutFont, std::less<>> fonts;
  std::map<std::string, UiLayoutPanel, std::less<>> panels;
  glm::vec4 focusNormal{1.0f}, focusHighlight{1.0f, 0.8f, 0.1f, 1.0f};
  UiLayoutButtonTints buttons;
  float openSeconds = 0.25f, closeSeconds = 0.2f;

  // "#RRGGBB", "#RRGGBBAA" or "@name" of a theme colour; nothing when neither.
  std::optional<glm::vec4> Color(std::string_view text) const;
  // "@name" or "name"; nullptr when the theme has none.
  const UiLayoutFont* Font(std::string_view name) const;
  const UiLayoutPanel* Panel(std::string_view name) const;

  // A theme document (kind "theme"); faults go to `errors` as "<file>: <element>: <rule>".
  static std::optional<UiLayoutTheme> FromDocument(const GameEnginePropertyList& document,
                                                   std::string_view file,
                                                   std::vector<std::string>* errors);
  static std::optional<UiLayoutTheme> LoadFile(const std::filesystem::path& file,
                                               std::vector<std::string>* errors);
  // The game's theme: data/ui/Theme.plist, read on first use; built-in colours when it fails.
  static const UiLayoutTheme& Current();
  static void SetCurrent(UiLayoutTheme theme);
};

// "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
std::optional<glm::vec4> ParseUiColor(std::string_view text);
