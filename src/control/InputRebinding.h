#pragma once
// The controls page's model: the rows a player can rebind (one direction of
// an action each), what feeds a row on the keyboard or on a controller, and
// giving a row a new key or button. Two rows clash when the same key or
// button would feed both in the match, or both in the menus; a clash is
// settled by swapping (the other row takes this row's old inputs).
//
//   int other = InputRebinding::Clash(input, row, Device::Keyboard, code);
//   if (other < 0 || playerAgreed) InputRebinding::Assign(input, row, Device::Keyboard, code);
#include <string>
#include <vector>

class GameEngineInput;

namespace InputRebinding {
enum class Device { Keyboard, Controller };

struct Row {
  const char* id;      // element names in the layout: "label" + id, "buttonKey" + id, ...
  const char* label;   // shown to the player
  const char* action;  // the input service's action
  int sign;            // which direction of the action
  bool match;          // read during a match
  bool menus;          // read by the menus
};

const std::vector<Row>& Rows();
// Row index of an id, -1 for none.
int RowOf(const std::string& id);

// The row's keys (Key values) or controller buttons (PadButton values).
std::vector<int> Inputs(GameEngineInput& input, int row, Device device);
// For the player: "LEFT CTRL / COMMA", "A", "D-PAD UP / LEFT STICK"; "NONE".
std::string Describe(GameEngineInput& input, int row, Device device);
// The name of one key or button as the page shows it.
std::string InputName(Device device, int code);
// Another row the input already feeds where this row is read too, else -1.
int Clash(GameEngineInput& input, int row, Device device, int code);
// Makes `code` the row's only key (or button); a clashing row takes the
// row's old ones instead of `code`. Saved at once. False, changing nothing,
// for a bad row or code or when an action would be left with no input.
bool Assign(GameEngineInput& input, int row, Device device, int code);
// Every action back to its built-in inputs.
void ResetAll(GameEngineInput& input);
}  // namespace InputRebinding
