/*
 * Turns a text script into a sorted list of input events and puts them on a scripted input's
 * timeline. Parse splits each line into words, checks them and gives the event a frame number; one
 * bad line rejects the whole script, but the remaining lines are still read so that their faults
 * are reported too. Schedule then wraps the events in callbacks that change the input state when
 * their frame is polled. Player slots are matched to controllers at that later moment, through a
 * map the callbacks share.
 */
#include "platform/input/sdl/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "platform/input/InputBackend.h"
#include "platform/input/sdl/SdlInput.h"

namespace {
using Kind = InputScriptEvent::Kind;

// The whole word has to be used up, so "1.5s" fails. The finite check is needed because from_chars
// also accepts "inf" and "nan".
bool Number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool Integer(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Splits on spaces; a "quoted text" is one word (\" and \\ inside it).
bool Words(const std::string& line, std::vector<std::string>& out, std::string& why) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    // A # starts a comment only where a word could begin; inside a word, as in a#b, it is an
    // ordinary character.
    if (line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // The character after a backslash is taken as it stands, so \n gives the letter n and not
        // a line break.
        if (c == '\\' && i < line.size()) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      // The comma expression stores the reason and returns false in one statement; the parsing
      // functions below report faults the same way.
      if (!closed) return why = "the quoted text is not closed", false;
      // The mark goes on even when the quotes are empty, so "" still counts as a word and the word
      // count stays right.
      out.push_back("\x01" + w);  // marks a quoted word
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    out.push_back(w);
  }
  return true;
}

bool Plain(const std::string& w) {
  return w.empty() || w[0] != '\x01';
}

// Reads an optional last word at index `at`. For a button, where `at` is 5, five words give slot
// 0, a sixth is read as the slot and a seventh is an error.
bool Slot(const std::vector<std::string>& w, std::size_t at, int& slot, std::string& why) {
  slot = 0;
  if (w.size() <= at) return true;
  if (w.size() > at + 1) return why = "too many words", false;
  if (!Integer(w[at], slot) || slot < 0 || slot > 3)
    return why = "the player slot must be 0 to 3", false;
  return true;
}

// Checks the words and fills e as it goes, so after a false return e may be half filled and must
// be dropped.
bool ParseLine(const std::vector<std::string>& w, InputScriptEvent& e, std::string& why) {
  if (w.size() < 3 || w[0] != "at") return why = "a line reads 'at SECONDS EVENT ...'", false;
  if (!Number(w[1], e.time) || e.time < 0)
    return why = "the time must be seconds, 0 or more", false;
  const std::string& what = w[2];
  auto need = [&](std::size_t n) {
    if (w.size() < n) return why = "'" + what + "' needs more words", false;
    return true;
  };
  if (what == "key") {
    // When words are missing, need() has already set the reason; the empty test keeps it from
    // being replaced by "too many words".
    if (!need(5) || w.size() > 5) return why.empty() ? (why = "too many words", false) : false;
    const std::string& mode = w[3];
    // Kind::Quit marks an unknown mode here, as no key event has that kind; the next check turns
    // it into an error.
    e.kind = mode == "tap"    ? Kind::KeyTap
             : mode == "down" ? Kind::KeyDown
             : mode == "up"   ? Kind::KeyUp
                              : Kind::Quit;
    if (e.kind == Kind::Quit) return why = "key tap, key down or key up", false;
    const SDL_Keycode code = SDL_GetKeyFromName(w[4].c_str());
    // A name can fail twice: SDL may not know it, or SDL knows it but KeyFromSdl has no Key for
    // it.
    e.key = code == SDLK_UNKNOWN ? Key::Unknown : SdlInput::KeyFromSdl(code);
    if (e.key == Key::Unknown) return why = "no key named '" + w[4] + "'", false;
    return true;
  }
  if (what == "controller") {
    // Five words make the slot compulsory here, whereas button and axis lines may leave it out.
    if (!need(5)) return false;
    if (w[3] != "add" && w[3] != "remove")
      return why = "controller add or controller remove", false;
    e.kind = w[3] == "add" ? Kind::ControllerAdd : Kind::ControllerRemove;
    return Slot(w, 4, e.slot, why);
  }
  if (what == "button") {
    if (!need(5)) return false;
    const std::string& mode = w[3];
    e.kind = mode == "tap"    ? Kind::ButtonTap
             : mode == "down" ? Kind::ButtonDown
             : mode == "up"   ? Kind::ButtonUp
                              : Kind::Quit;
    if (e.kind == Kind::Quit) return why = "button tap, button down or button up", false;
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(w[4].c_str());
    // SDL may name buttons beyond those in PadButton, and they would index past the end of the
    // buttons array. The cast below relies on both enums having the same order.
    if (b == SDL_CONTROLLER_BUTTON_INVALID || b >= static_cast<int>(PadButton::Count))
      return why = "no controller button named '" + w[4] + "'", false;
    e.button = static_cast<PadButton>(b);
    return Slot(w, 5, e.slot, why);
  }
  if (what == "axis") {
    if (!need(5)) return false;
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(w[3].c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID || a >= static_cast<int>(PadAxis::Count))
      return why = "no controller axis named '" + w[3] + "'", false;
    e.kind = Kind::Axis;
    e.axis = static_cast<PadAxis>(a);
    double v = 0;
    if (!Number(w[4], v) || v < -1.0 || v > 1.0) return why = "an axis value is -1 to 1", false;
    e.value = static_cast<float>(v);
    return Slot(w, 5, e.slot, why);
  }
  if (what == "click") {
    if (!need(5) || w.size() > 5) return why.empty() ? (why = "too many words", false) : false;
    double x = 0, y = 0;
    if (!Number(w[3], x) || !Number(w[4], y) || x < 0 || y < 0 || x > 16384 || y > 16384)
      return why = "a click is at two pixel numbers", false;
    e.kind = Kind::Click;
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  if (what == "text" || what == "screenshot") {
    if (w.size() != 4) return why = "'" + what + "' takes one (quoted) word", false;
    e.kind = what == "text" ? Kind::Text : Kind::Screenshot;
    // Takes the quote mark off again, so that it doesn't end up in the typed text or the path.
    e.text = Plain(w[3]) ? w[3] : w[3].substr(1);
    if (e.kind == Kind::Screenshot && e.text.empty())
      return why = "a screenshot needs a path", false;
    return true;
  }
  if (what == "quit") {
    if (w.size() != 3) return why = "too many words", false;
    e.kind = Kind::Quit;
    return true;
  }
  return why = "no event '" + what + "'", false;
}
std::string SlotName(int slot) {
  return "Scripted Controller " + std::to_string(slot);
}

// The controller standing in for a player slot: one this script connected, or
// one an earlier script on the same input did (found by its name).
int SlotController(const ScriptedInput& s, const std::map<int, int>& slots, int slot) {
  // The map comes first; the search by name covers a slot that this script hasn't connected
  // itself. -1 means that no controller stands in for the slot.
  if (auto it = slots.find(slot); it != slots.end()) return it->second;
  for (const ControllerState& c : s.state.controllers)
    if (c.name == SlotName(slot)) return c.instanceId;
  return -1;
}
}  // namespace

namespace InputScript {
// Rounds to the nearest frame: 14.5 s is frame 870, and 0.01 s (0.6 of a frame) is frame 1.
long long FrameAt(double seconds) {
  return std::llround(seconds * 60.0);
}

std::optional<std::vector<InputScriptEvent>> Parse(const std::string& script,
                                                   std::vector<std::string>* errors) {
  std::vector<InputScriptEvent> events;
  std::vector<std::string> faults;
  std::istringstream in(script);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w;
    std::string why;
    // Skips blank and comment lines. A line that failed to split has its reason set and so ends up
    // among the faults below.
    if (Words(line, w, why) && w.empty()) continue;
    InputScriptEvent e;
    e.line = number;
    if (why.empty() && ParseLine(w, e, why)) {
      e.frame = FrameAt(e.time);
      events.push_back(e);
    } else {
      faults.push_back("line " + std::to_string(number) + ": " + why);
    }
  }
  if (!faults.empty()) {
    // Faults are added after whatever the caller's list already holds; a null list just drops
    // them.
    if (errors) errors->insert(errors->end(), faults.begin(), faults.end());
    return std::nullopt;
  }
  // The sort must be stable so that events of the same frame keep their order in the script, such
  // as a click before the text meant for it.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return events;
}

// Only registers callbacks; they run later, inside Poll. Each copies its event, so the list may go
// away, and the shared pointer keeps the slot map alive after this returns.
void Schedule(ScriptedInput& input, const std::vector<InputScriptEvent>& events) {
  // Player slots to the controllers standing in for them.
  auto slots = std::make_shared<std::map<int, int>>();
  for (const InputScriptEvent& e : events) {
    const long long f = e.frame;
    switch (e.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
        input.At(f, [e](ScriptedInput& s) { s.state.setKey(e.key, e.kind == Kind::KeyDown); });
        break;
      case Kind::KeyTap:
        // Down for one frame, up the next: the game sees both.
        input.At(f, [e](ScriptedInput& s) { s.state.setKey(e.key, true); });
        // Callbacks of one frame run in the order they were added. This release therefore comes
        // before a later event that presses the key again in frame f + 1, and the key stays down.
        input.At(f + 1, [e](ScriptedInput& s) { s.state.setKey(e.key, false); });
        break;
      case Kind::ControllerAdd:
        input.At(f, [e, slots](ScriptedInput& s) {
          // A slot that already has a controller is left as it is, so adding it twice doesn't
          // connect a second one.
          if (SlotController(s, *slots, e.slot) < 0)
            (*slots)[e.slot] = s.ConnectController(SlotName(e.slot));
        });
        break;
      case Kind::ControllerRemove:
        input.At(f, [e, slots](ScriptedInput& s) {
          const int id = SlotController(s, *slots, e.slot);
          if (id < 0) return;
          s.DisconnectController(id);
          slots->erase(e.slot);
        });
        break;
      case Kind::ButtonDown:
      case Kind::ButtonUp:
      case Kind::ButtonTap: {
        auto set = [e, slots](bool down) {
          return [e, slots, down](ScriptedInput& s) {
            // Looked up when the callback runs, because the controller may not be connected yet
            // while Schedule is running. With none in the slot, the event does nothing.
            const int id = SlotController(s, *slots, e.slot);
            if (id >= 0) s.SetButton(id, e.button, down);
          };
        };
        input.At(f, set(e.kind != Kind::ButtonUp));
        if (e.kind == Kind::ButtonTap) input.At(f + 1, set(false));
        break;
      }
      case Kind::Axis:
        input.At(f, [e, slots](ScriptedInput& s) {
          const int id = SlotController(s, *slots, e.slot);
          if (id >= 0) s.SetAxis(id, e.axis, e.value);
        });
        break;
      case Kind::Click:
        input.At(f, [e](ScriptedInput& s) {
          s.state.mousePosition = e.position;
          s.state.mouseButtons[0] = true;
        });
        input.At(f + 1, [](ScriptedInput& s) { s.state.mouseButtons[0] = false; });
        break;
      case Kind::Text:
        // Appends, so two text events in one frame are joined; Poll clears the text after
        // delivering it.
        input.At(f, [e](ScriptedInput& s) { s.state.text += e.text; });
        break;
      case Kind::Screenshot:
      case Kind::Quit:
        break;
    }
  }
}
}  // namespace InputScript
