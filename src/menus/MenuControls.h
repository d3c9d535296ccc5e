#pragma once
// The controls page of the options: every rebindable direction of an action
// with its keys and its controller buttons. Choosing a cell waits for the
// new key (or button): Escape, a click or a press on the other device
// cancels; a key that already serves another row asks before the two swap.
// A change is saved and used at once, in the match and in the menus.
#include <optional>
#include <vector>

#include "control/InputRebinding.h"
#include "menus/Menu.h"

class Button;
class MenuManager;
class Text;

class MenuControls : public Menu {
 public:
  static constexpr const char* kLayout = "MenuControls";
  static constexpr const char* kDefaultHint = "CHOOSE A KEY OR BUTTON TO CHANGE IT";

  struct RowElements {
    Text* keys = nullptr;
    Text* buttons = nullptr;
    Button* keyButton = nullptr;
    Button* padButton = nullptr;
  };

  MenuManager* menuManager = nullptr;
  Text* labelHint = nullptr;
  std::vector<RowElements> rows;  // one per InputRebinding::Rows() entry

  // Waits for the row's new key or controller button.
  void StartCapture(int row, InputRebinding::Device device);
  void CancelCapture();
  bool capturing() const { return capture_.has_value(); }
  // A captured key or button: assigned, or asked about when it clashes.
  void OnCaptured(int code);
  void OnResetClicked();
  void OnBackClicked();
  // Writes every row's inputs into its cells.
  void Refresh();

  void Awake() override;
  void Update() override;
  void OnMenuShow() override;
  void OnMenuClose() override;
  void OnDestroy() override;

 private:
  struct Capture {
    int row;
    InputRebinding::Device device;
    long long frame;  // the frame it began: that frame's presses started it
  };
  void Block(bool block);
  void ShowHint(const std::string& text);
  std::optional<Capture> capture_;
  // Menu navigation is off from a capture's start until every key and button
  // is up again, so the captured press does not also act on the menu.
  bool blocked_ = false;
};
