/*
 * Lets a controls page read and change which key or controller button feeds each row. Inputs
 * filters one row's codes out of the binding list of its action, Clash compares such codes across
 * rows that are read in the same situation, and Assign builds the new lists and stores them
 * through the input service. Two rows can be opposite directions of one action and share a single
 * list, so an edit replaces only the entries of one device and one sign.
 */
#include "control/InputRebinding.h"

#include <algorithm>
#include <cctype>

#include "control/GameEngineInput.h"
#include "control/InputBinding.h"
#include "platform/io/Log.h"

namespace InputRebinding {
namespace {
using GEI = GameEngineInput;
using Source = InputBinding::Source;

Source SourceOf(Device d) {
  return d == Device::Keyboard ? Source::Key : Source::Button;
}

// Key code 0 is refused, while button code 0 is valid because it is the first button.
bool ValidCode(Device d, int code) {
  if (d == Device::Keyboard) return code > 0 && code < static_cast<int>(Key::Count);
  return code >= 0 && code < static_cast<int>(PadButton::Count);
}

// PASS and MENU SELECT may use the same input, since one is read in the match and the other in the
// menus. MOVE UP and MOVE DOWN are read in both, so they can clash with any row.
bool Shares(const Row& a, const Row& b) {
  return (a.match && b.match) || (a.menus && b.menus);
}

// SourceOf yields only Key or Button, so axis bindings never match and stay in a list whatever
// keys or buttons are replaced.
bool Feeds(const InputBinding& b, const Row& r, Device d) {
  return b.source == SourceOf(d) && b.sign == r.sign;
}

// "LeftCtrl" -> "LEFT CTRL", "PageUp" -> "PAGE UP", "DPadUp" -> "D-PAD UP".
std::string Spaced(std::string name) {
  // Done before the loop, which splits only where a capital follows a small letter and would turn
  // "DPadUp" into "DPAD UP".
  if (name.rfind("DPad", 0) == 0) name = "D-Pad " + name.substr(4);
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const unsigned char before = i ? static_cast<unsigned char>(name[i - 1]) : ' ';
    if (i && std::isupper(c) && std::islower(before)) out += ' ';
    out += static_cast<char>(std::toupper(c));
  }
  return out;
}

// The row's list with the device's inputs of its direction replaced by `codes`.
std::vector<InputBinding> Replaced(GEI& input, const Row& r, Device d,
                                   const std::vector<int>& codes) {
  // A copy, because the service's own list must stay as it is until SetBindings stores the result.
  std::vector<InputBinding> list = input.Bindings(r.action);
  std::erase_if(list, [&](const InputBinding& b) { return Feeds(b, r, d); });
  for (int c : codes) list.push_back({SourceOf(d), c, r.sign});
  return list;
}
}  // namespace

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows{
      {"MoveUp", "MOVE UP", GEI::kMoveVertical, 1, true, true},
      {"MoveDown", "MOVE DOWN", GEI::kMoveVertical, -1, true, true},
      {"MoveLeft", "MOVE LEFT", GEI::kMoveHorizontal, -1, true, false},
      {"MoveRight", "MOVE RIGHT", GEI::kMoveHorizontal, 1, true, false},
      {"Pass", "PASS", GEI::kPass, 1, true, false},
      {"Shoot", "SHOOT", GEI::kShoot, 1, true, false},
      {"Pause", "PAUSE", GEI::kPause, 1, true, false},
      {"Submit", "MENU SELECT", GEI::kUISubmit, 1, false, true},
      {"Cancel", "MENU BACK", GEI::kUICancel, 1, false, true},
      {"MenuLeft", "MENU LEFT", GEI::kUIHorizontal, -1, false, true},
      {"MenuRight", "MENU RIGHT", GEI::kUIHorizontal, 1, false, true},
      {"PageLeft", "PAGE LEFT", GEI::kUIScrollLeft, 1, false, true},
      {"PageRight", "PAGE RIGHT", GEI::kUIScrollRight, 1, false, true},
  };
  return rows;
}

int RowOf(const std::string& id) {
  const auto& rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (id == rows[i].id) return static_cast<int>(i);
  return -1;
}

std::vector<int> Inputs(GEI& input, int row, Device d) {
  std::vector<int> out;
  if (row < 0 || row >= static_cast<int>(Rows().size())) return out;
  const Row& r = Rows()[row];
  for (const InputBinding& b : input.Bindings(r.action))
    if (Feeds(b, r, d) && std::find(out.begin(), out.end(), b.code) == out.end())
      out.push_back(b.code);
  return out;
}

std::string InputName(Device d, int code) {
  if (!ValidCode(d, code)) return "?";
  if (d == Device::Keyboard) return Spaced(KeyName(static_cast<Key>(code)));
  return Spaced(PadButtonName(static_cast<PadButton>(code)));
}

std::string Describe(GEI& input, int row, Device d) {
  std::vector<std::string> parts;
  for (int c : Inputs(input, row, d)) parts.push_back(InputName(d, c));
  if (d == Device::Controller && row >= 0 && row < static_cast<int>(Rows().size())) {
    // A stick feeds both directions of its action; it is shown, not rebound.
    for (const InputBinding& b : input.Bindings(Rows()[row].action)) {
      if (b.source != Source::Axis) continue;
      const auto a = static_cast<PadAxis>(b.code);
      const char* name = a == PadAxis::LeftX || a == PadAxis::LeftY     ? "LEFT STICK"
                         : a == PadAxis::RightX || a == PadAxis::RightY ? "RIGHT STICK"
                         : a == PadAxis::TriggerLeft                    ? "LEFT TRIGGER"
                                                                        : "RIGHT TRIGGER";
      // LeftX and LeftY give the same words, so an action bound to both still shows one "LEFT
      // STICK".
      if (std::find(parts.begin(), parts.end(), name) == parts.end()) parts.push_back(name);
    }
  }
  if (parts.empty()) return "NONE";
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " / ") + p;
  return out;
}

int Clash(GEI& input, int row, Device d, int code) {
  const auto& rows = Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<int>(i) == row || !Shares(rows[i], rows[row])) continue;
    const std::vector<int> in = Inputs(input, static_cast<int>(i), d);
    if (std::find(in.begin(), in.end(), code) != in.end()) return static_cast<int>(i);
  }
  return -1;
}

bool Assign(GEI& input, int row, Device d, int code) {
  const auto& rows = Rows();
  if (row < 0 || row >= static_cast<int>(rows.size()) || !ValidCode(d, code)) {
    Log::Warning("InputRebinding: no such row or input (" + std::to_string(row) + ", " +
                 std::to_string(code) + ")");
    return false;
  }
  const Row& r = rows[row];
  // The old inputs and the clash are read before anything is stored, since SetBindings changes
  // what both would return.
  const std::vector<int> old = Inputs(input, row, d);
  const int other = Clash(input, row, d, code);
  std::vector<InputBinding> otherList;
  if (other >= 0) {
    // The other row gives up `code` and takes this row's old inputs, except
    // those that would clash with a third row where the other row is read.
    std::vector<int> codes = Inputs(input, other, d);
    std::erase(codes, code);
    const auto thirdHas = [&](int c) {
      for (size_t i = 0; i < rows.size(); ++i) {
        const int t = static_cast<int>(i);
        if (t == row || t == other || !Shares(rows[t], rows[other])) continue;
        const std::vector<int> in = Inputs(input, t, d);
        if (std::find(in.begin(), in.end(), c) != in.end()) return true;
      }
      return false;
    };
    // If PASS has X, SHOOT has Y and PASS is given Y, then SHOOT loses Y and receives X, unless a
    // third row read in the match already has X.
    for (int c : old)
      if (c != code && !thirdHas(c) && std::find(codes.begin(), codes.end(), c) == codes.end())
        codes.push_back(c);
    otherList = Replaced(input, rows[other], d, codes);
    // The list covers both directions and all devices, so a row may lose its last key while its
    // action still has a controller input. Only a wholly empty list is refused, and nothing has
    // been stored by then.
    if (otherList.empty()) {
      Log::Warning(std::string("InputRebinding: ") + rows[other].label +
                   " would be left with no input");
      return false;
    }
  }
  // Compares pointers, not text. It holds because both rows take their action from the same
  // constant; a row given its own literal might not match.
  if (other >= 0 && rows[other].action == r.action) {
    // Both directions of one action: one list holds both changes.
    std::vector<InputBinding> list = otherList;
    // When MOVE LEFT takes a key from MOVE RIGHT, otherList already has the new right-hand keys
    // and all untouched bindings, so only the entries of this row's sign are exchanged.
    std::erase_if(list, [&](const InputBinding& b) { return Feeds(b, r, d); });
    list.push_back({SourceOf(d), code, r.sign});
    return input.SetBindings(r.action, list);
  }
  // Stored first, so a failure here leaves this row's list unchanged.
  if (other >= 0 && !input.SetBindings(rows[other].action, otherList)) return false;
  return input.SetBindings(r.action, Replaced(input, r, d, {code}));
}

void ResetAll(GEI& input) {
  // Walks the service's action list, not Rows, so an action is reset whether or not a row shows
  // it.
  for (const std::string& action : GEI::ActionNames()) input.ResetBindings(action);
}
}  // namespace InputRebinding
