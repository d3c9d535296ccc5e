#pragma once
// The menus of one scene: the menu in front, a back link per menu and a
// stack of menus covered by pushed ones (pop-up dialogs). The scene's manager
// sits on the object named "MenuManager".
//
//   manager->ShowMenu(menuOptions, true, -1);  // options, back returns here
//   manager->PushMenu(dialog);                 // over the current menu
//   manager->PopMenu();                        // and back to it
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

class AudioSource;
class GameEngineMenu;

class GameEngineMenuManager : public Component {
 public:
  static constexpr const char* kObjectName = "MenuManager";

  GameEngineMenu* CurrentMenu = nullptr;
  GameEngineMenu* intialMenu = nullptr;  // shown when the manager starts
  float initalMenuOpenDelayTime = 0.0f;  // seconds
  AudioClipPtr ButtonClickSound;
  AudioSource* audioSource = nullptr;
  std::vector<GameEngineMenu*> popMenus;  // covered menus, the most recent last

  // The manager on the scene object named "MenuManager", or nullptr.
  static GameEngineMenuManager* globalMenuManager();

  // Replaces the current menu; overrideOpenMenuTime -1 uses the menu's own delay.
  void ShowMenu(GameEngineMenu* menu, bool setPrevious, float overrideOpenMenuTime);
  void OpenMenu(GameEngineMenu* menu, float overrideOpenMenuTime);
  // Opens whatever menu is current when a delay ends.
  void DelayedOpenMenu();
  void BackMenu();
  void PushMenu(GameEngineMenu* menu);
  void PopMenu();

  // Where new menus (dialogs) go: beside the current one, else below the manager.
  GameObject* menuRoot() const;
  // A menu going away is dropped from the stack, the front and the back links.
  void Forget(GameEngineMenu* menu);

  void Awake() override;
  void Start() override;
};
