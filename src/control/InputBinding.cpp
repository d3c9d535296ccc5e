/*
 * Turns binding lists into the text kept in the store and back. Format writes one token per
 * binding, made of a sign, a kind and a name, and Parse splits such tokens and hands each name to
 * Lookup, which searches the same names that Format writes. Changing a name therefore makes stored
 * text that uses the old one fail to parse.
 */
#include "control/InputBinding.h"

#include <algorithm>
#include <sstream>

namespace {
// Indexed by the PadButton value, so the order must follow that enum; the assertion below checks
// only the count.
constexpr const char* kButtonNames[] = {"A",
                                        "B",
                                        "X",
                                        "Y",
                                        "Back",
                                        "Guide",
                                        "Start",
                                        "LeftStick",
                                        "RightStick",
                                        "LeftShoulder",
                                        "RightShoulder",
                                        "DPadUp",
                                        "DPadDown",
                                        "DPadLeft",
                                        "DPadRight"};
constexpr const char* kAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                      "RightY", "TriggerLeft", "TriggerRight"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

std::optional<int> Lookup(const std::string& name, InputBinding::Source source) {
  if (source == InputBinding::Source::Key) {
    // Starts at 1, so a name that belongs only to key code 0 is not found.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
      if (name == KeyName(static_cast<Key>(i))) return i;
    return std::nullopt;
  }
  if (source == InputBinding::Source::Button) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
      if (name == kButtonNames[i]) return i;
    return std::nullopt;
  }
  for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i)
    if (name == kAxisNames[i]) return i;
  return std::nullopt;
}
}  // namespace

const char* PadButtonName(PadButton b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(PadButton::Count) ? kButtonNames[i] : "?";
}

const char* PadAxisName(PadAxis a) {
  int i = static_cast<int>(a);
  return i >= 0 && i < static_cast<int>(PadAxis::Count) ? kAxisNames[i] : "?";
}

std::string InputBinding::Format(const std::vector<InputBinding>& list) {
  std::string out;
  for (const InputBinding& b : list) {
    if (!out.empty()) out += ' ';
    out += b.sign < 0 ? '-' : '+';
    switch (b.source) {
      case Source::Key:
        out += std::string("key:") + KeyName(static_cast<Key>(b.code));
        break;
      case Source::Button:
        // The code indexes the table directly, so it must be a valid PadButton value here;
        // PadButtonName is the one that answers "?" for others.
        out += std::string("pad:") + kButtonNames[b.code];
        break;
      case Source::Axis:
        out += std::string("axis:") + kAxisNames[b.code];
        break;
    }
  }
  return out;
}

std::optional<std::vector<InputBinding>> InputBinding::Parse(const std::string& text) {
  std::vector<InputBinding> out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token.size() < 3 || (token[0] != '+' && token[0] != '-')) return std::nullopt;
    InputBinding b;
    b.sign = token[0] == '-' ? -1 : 1;
    const size_t colon = token.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // For "-pad:DPadLeft" the colon is at index 4, so kind is the three characters from index 1,
    // "pad", and name is "DPadLeft". The sign takes index 0, so the colon is at 1 or later and the
    // length cannot wrap.
    const std::string kind = token.substr(1, colon - 1), name = token.substr(colon + 1);
    if (kind == "key")
      b.source = Source::Key;
    else if (kind == "pad")
      b.source = Source::Button;
    else if (kind == "axis")
      b.source = Source::Axis;
    else
      return std::nullopt;
    std::optional<int> code = Lookup(name, b.source);
    // One unknown name rejects the whole text, so the caller gets the complete list or nothing.
    if (!code) return std::nullopt;
    b.code = *code;
    out.push_back(b);
  }
  if (out.empty()) return std::nullopt;
  return out;
}
