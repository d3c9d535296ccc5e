/*
 * Reads the menu theme from a property list, checks it and keeps one current copy for the whole
 * program. Current loads the file on first use through LoadFile and FromDocument, and falls back
 * to a built-in palette when either fails. Parsing is all or nothing: faults are gathered so they
 * can be reported together, and a single one rejects the document. Colours are read before the
 * other sections because those may refer to them by "@name".
 */
#include "menus/layout/UiLayoutTheme.h"

#include <cctype>
#include <cmath>

#include "menus/layout/UiLayoutBuilder.h"
#include "platform/io/Log.h"
#include "platform/ui/UiAtlas.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/PropertyListReader.h"

namespace {
// Shared by Current and SetCurrent. It stays empty until one of them fills it, which is how
// Current knows that nothing has been loaded yet.
std::optional<UiLayoutTheme>& Slot() {
  static std::optional<UiLayoutTheme> theme;
  return theme;
}

// The look when the theme file cannot be read: the same palette, built in.
UiLayoutTheme BuiltIn() {
  // Button tints and transition lengths are not set here, so they keep the defaults of their
  // members, such as 0.25 seconds to open.
  UiLayoutTheme t;
  t.colors = {{"pitch", {0.05f, 0.24f, 0.13f, 1}},     {"pitchDark", {0.03f, 0.13f, 0.07f, 1}},
              {"panel", {0.04f, 0.07f, 0.06f, 0.92f}}, {"text", {1, 1, 1, 1}},
              {"textDim", {0.7f, 0.78f, 0.74f, 1}},    {"accent", {0.84f, 1.0f, 0.18f, 1}},
              {"button", {0.09f, 0.35f, 0.2f, 1}},     {"danger", {0.9f, 0.25f, 0.2f, 1}}};
  t.fonts = {{"title", {"display", 120, true}}, {"heading", {"display", 68, true}},
             {"button", {"display", 46, true}}, {"label", {"text", 30, true}},
             {"body", {"text", 28, false}},     {"small", {"text", 22, false}}};
  t.panels = {{"panel", {"rounded16", {0.04f, 0.07f, 0.06f, 0.92f}, 1}},
              {"button", {"rounded8", {0.09f, 0.35f, 0.2f, 1}, 1}}};
  t.focusNormal = {1, 1, 1, 1};
  t.focusHighlight = {0.84f, 1.0f, 0.18f, 1};
  return t;
}
}  // namespace

std::optional<glm::vec4> ParseUiColor(std::string_view s) {
  // One "#" plus six or eight digits. Checking the length first also makes s[0] and the pairwise
  // reads below stay in range.
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  // Alpha starts at 1, so a colour with six digits comes out opaque.
  glm::vec4 c{1.0f};
  // i visits 1, 3, 5 and perhaps 7; halved as an integer, that gives the components 0 to 3.
  // "#FF8000" becomes 255, 128 and 0, that is 1.0, about 0.502 and 0.0.
  for (std::size_t i = 1; i < s.size(); i += 2) {
    int v = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      // The cast to unsigned char is required: tolower is undefined for negative values, which a
      // plain char may hold for non-ASCII bytes.
      char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    c[static_cast<int>(i / 2)] = v / 255.0f;
  }
  return c;
}

std::optional<glm::vec4> UiLayoutTheme::Color(std::string_view text) const {
  // The "@" is what separates a palette name from a hex value here, so a bare "accent" is not
  // looked up. Font and Panel have no second notation and take the name either way.
  if (!text.empty() && text[0] == '@') {
    auto it = colors.find(text.substr(1));
    if (it == colors.end()) return std::nullopt;
    return it->second;
  }
  return ParseUiColor(text);
}

const UiLayoutFont* UiLayoutTheme::Font(std::string_view name) const {
  if (!name.empty() && name[0] == '@') name.remove_prefix(1);
  // The pointer leads into the map and must not be kept across a replacement of the theme.
  auto it = fonts.find(name);
  return it == fonts.end() ? nullptr : &it->second;
}

const UiLayoutPanel* UiLayoutTheme::Panel(std::string_view name) const {
  if (!name.empty() && name[0] == '@') name.remove_prefix(1);
  auto it = panels.find(name);
  return it == panels.end() ? nullptr : &it->second;
}

std::optional<UiLayoutTheme> UiLayoutTheme::FromDocument(const GameEnginePropertyList& doc,
                                                         std::string_view file,
                                                         std::vector<std::string>* errors) {
  // Gathered locally, so the outcome does not depend on what the caller's list already holds, and
  // faults still count when errors is null.
  std::vector<std::string> faults;
  auto fault = [&](const std::string& element, const std::string& rule) {
    faults.push_back(std::string(file) + ": " + element + ": " + rule);
  };
  UiLayoutTheme t;
  t.colors.clear();
  if (doc.getString("kind") != "theme") fault("(document)", "kind must be \"theme\"");
  // Unknown keys are faults, so a misspelt section name is reported instead of being silently
  // skipped.
  for (const auto& e : doc)
    if (e.key != "name" && e.key != "kind" && e.key != "colors" && e.key != "fonts" &&
        e.key != "panels" && e.key != "focus" && e.key != "buttons" && e.key != "transitions")
      fault("(document)", "unknown key '" + e.key + "'");
  if (const GameEnginePropertyList* colors = doc.getPropertyList("colors")) {
    for (const auto& e : *colors) {
      const std::string* s = e.value.get<std::string>();
      // Uses ParseUiColor and not Color: a palette entry cannot refer to another, so the order of
      // the entries does not matter.
      auto c = s ? ParseUiColor(*s) : std::nullopt;
      if (!c)
        fault("colors/" + e.key, "bad value (expected \"#RRGGBB\" or \"#RRGGBBAA\")");
      else
        t.colors[e.key] = *c;
    }
  } else {
    fault("(document)", "missing 'colors'");
  }
  // Other sections may name the colours above.
  auto colour = [&](const GameEnginePropertyList& d, const char* key, const std::string& where,
                    glm::vec4& out) {
    const PropertyListValue* v = d.Find(key);
    // An absent key is no fault; the target keeps its default. The number reader below follows the
    // same rule.
    if (!v) return;
    const std::string* s = v->get<std::string>();
    auto c = s ? t.Color(*s) : std::nullopt;
    if (!c)
      fault(where, std::string(key) + ": bad colour" + (s ? " '" + *s + "'" : std::string()));
    else
      out = *c;
  };
  auto number = [&](const GameEnginePropertyList& d, const char* key, const std::string& where,
                    float& out) {
    const PropertyListValue* v = d.Find(key);
    if (!v) return;
    auto x = v->isNumber() ? v->ToDouble() : std::nullopt;
    // The finite check is needed besides the comparison, because NaN < 0 is false and would pass.
    if (!x || !std::isfinite(*x) || *x < 0)
      fault(where, std::string(key) + ": bad value (expected a number of at least 0)");
    else
      out = static_cast<float>(*x);
  };
  // Fonts, like the sections after them, are optional; only colors is reported when missing.
  if (const GameEnginePropertyList* fonts = doc.getPropertyList("fonts")) {
    for (const auto& e : *fonts) {
      const GameEnginePropertyList* f = e.value.dict();
      std::string where = "fonts/" + e.key;
      if (!f) {
        fault(where, "bad value (expected a dict)");
        continue;
      }
      UiLayoutFont font;
      font.face = f->getString("face", "text");
      if (font.face != "display" && font.face != "text")
        fault(where, "face: must be \"display\" or \"text\"");
      number(*f, "size", where, font.size);
      // Needed on top of the number check, which lets 0 through. A font without a size keeps the
      // default of 32 and passes.
      if (font.size <= 0) fault(where, "size: must be above 0");
      if (const PropertyListValue* b = f->Find("bold")) {
        if (auto* x = b->get<bool>())
          font.bold = *x;
        else
          fault(where, "bold: bad value (expected true or false)");
      }
      t.fonts[e.key] = font;
    }
  }
  if (const GameEnginePropertyList* panels = doc.getPropertyList("panels")) {
    for (const auto& e : *panels) {
      const GameEnginePropertyList* p = e.value.dict();
      std::string where = "panels/" + e.key;
      if (!p) {
        fault(where, "bad value (expected a dict)");
        continue;
      }
      UiLayoutPanel panel;
      panel.sprite = p->getString("sprite");
      // An empty name means a plain rectangle and skips the lookup. Any other must be in the
      // shared atlas at the time the theme is read.
      if (!panel.sprite.empty() && !UiAtlas::Shared().Find(panel.sprite))
        fault(where, "sprite: unknown sprite '" + panel.sprite + "'");
      colour(*p, "color", where, panel.color);
      number(*p, "borderScale", where, panel.borderScale);
      t.panels[e.key] = panel;
    }
  }
  if (const GameEnginePropertyList* f = doc.getPropertyList("focus")) {
    colour(*f, "normal", "focus", t.focusNormal);
    colour(*f, "highlight", "focus", t.focusHighlight);
  }
  if (const GameEnginePropertyList* b = doc.getPropertyList("buttons")) {
    colour(*b, "normal", "buttons", t.buttons.normal);
    colour(*b, "highlighted", "buttons", t.buttons.highlighted);
    colour(*b, "pressed", "buttons", t.buttons.pressed);
    colour(*b, "disabled", "buttons", t.buttons.disabled);
  }
  if (const GameEnginePropertyList* tr = doc.getPropertyList("transitions")) {
    // Zero is accepted for a transition, unlike for a font size.
    number(*tr, "open", "transitions", t.openSeconds);
    number(*tr, "close", "transitions", t.closeSeconds);
  }
  // Appended, so one list can collect the faults of several files.
  if (errors) errors->insert(errors->end(), faults.begin(), faults.end());
  if (!faults.empty()) return std::nullopt;
  return t;
}

std::optional<UiLayoutTheme> UiLayoutTheme::LoadFile(const std::filesystem::path& file,
                                                     std::vector<std::string>* errors) {
  std::string why;
  auto doc = PropertyListReader::LoadFile(file, &why);
  if (!doc) {
    // A file that cannot be read gives one message in the same shape as the parser's, with the
    // bare file name instead of the whole path.
    if (errors) errors->push_back(file.filename().string() + ": (document): " + why);
    return std::nullopt;
  }
  return FromDocument(*doc, file.filename().string(), errors);
}

const UiLayoutTheme& UiLayoutTheme::Current() {
  std::optional<UiLayoutTheme>& t = Slot();
  // Only the first call reads the file. The fallback is stored as well, so a failed load is logged
  // once and not tried again.
  if (!t) {
    std::vector<std::string> errors;
    t = LoadFile(UiLayoutBuilder::Folder() / "Theme.plist", &errors);
    if (!t) {
      for (const std::string& e : errors) Log::Error("UiLayoutTheme: " + e);
      t = BuiltIn();
    }
  }
  // The reference is to the stored theme itself: after SetCurrent it shows the new values, while
  // pointers got earlier from Font or Panel no longer hold.
  return *t;
}

void UiLayoutTheme::SetCurrent(UiLayoutTheme theme) {
  // Called before the first Current, this keeps the theme file from being read at all.
  Slot() = std::move(theme);
}
