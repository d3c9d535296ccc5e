#pragma once
// A pop-up dialog with a title, a sub-header, a picture with its caption, a
// text and two buttons; destroyed when closed. Each button closes the dialog
// when its closeOn... flag is set (the default), then runs its callback.
#include <functional>
#include <string>

#include "menus/Menu.h"

class Image;
class MenuManager;
class Text;

class DialogImageAndText : public Menu {
 public:
  static constexpr const char* kTemplate = "DialogImageAndText";

  MenuManager* menuManager = nullptr;
  GameObject* panelButtonLeft = nullptr;
  GameObject* panelButtonRight = nullptr;
  GameObject* panelSubHeader = nullptr;
  GameObject* panelImage = nullptr;
  GameObject* panelText = nullptr;
  Text* labelImageText = nullptr;
  Text* labelText = nullptr;
  Text* labelSubHeader = nullptr;
  Text* labelTitle = nullptr;
  Text* labelButtonLeft = nullptr;
  Text* labelButtonRight = nullptr;
  Image* buttonImageLeft = nullptr;
  Image* buttonImageRight = nullptr;
  Image* image = nullptr;
  Image* bigImage = nullptr;
  std::function<void()> onLeftButton;
  std::function<void()> onRightButton;
  bool closeOnLeftButtonClicked = true;
  bool closeOnRightButtonClicked = true;

  static DialogImageAndText* Create(const std::string& templateName = kTemplate);

  void OnLeftButtonClicked();
  void OnRightButtonClicked();

  // Finds its elements by name, empties both captions, hides bigImage.
  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuClosed() override;
};
