#pragma once
// A pop-up dialog with a header, a title, a text and up to three buttons,
// made from its template for each use and destroyed when closed. A button is
// shown exactly when its caption is not empty.
//
//   Dialog* d = Dialog::Create();
//   d->labelTitle->text = "Exit Brasquell?";
//   d->labelButtonRight->text = "ABORT";
//   d->onRightButton = [] { ... };
//   d->menuManager->PushMenu(d);
#include <functional>
#include <string>

#include "menus/Menu.h"

class Button;
class Image;
class MenuManager;
class Text;

class Dialog : public Menu {
 public:
  using onLeftButtonDelegate = std::function<void()>;
  using onRightButtonDelegate = std::function<void()>;
  using onMiddleButtonDelegate = std::function<void()>;
  static constexpr const char* kTemplate = "Dialog";

  MenuManager* menuManager = nullptr;
  GameObject* panelButtonLeft = nullptr;
  GameObject* panelButtonRight = nullptr;
  GameObject* panelButtonMiddle = nullptr;
  Image* buttonImageLeft = nullptr;
  Image* buttonImageRight = nullptr;
  Image* buttonImageMiddle = nullptr;
  Text* labelHeader = nullptr;
  Text* labelTitle = nullptr;
  Text* labelText = nullptr;
  Text* labelButtonLeft = nullptr;
  Text* labelButtonRight = nullptr;
  Text* labelButtonMiddle = nullptr;
  onLeftButtonDelegate onLeftButton;
  onRightButtonDelegate onRightButton;
  onMiddleButtonDelegate onMiddleButton;
  bool dontCloseOnButtonClick = false;

  // A new dialog from the template of that name, beside the current menu;
  // nullptr (logged) without a menu manager or a template.
  static Dialog* Create(const std::string& templateName = kTemplate);

  void OnLeftButtonClicked();
  void OnRightButtonClicked();
  void OnMiddleButtonClicked();

  // Finds its elements by name, empties the captions, hides the middle button.
  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuClosed() override;

 private:
  void Pressed(const std::function<void()>& callback);
};
