#pragma once
// The game's menu manager: also leaves the menus for a match.
#include <string_view>

#include "menus/GameEngineMenuManager.h"

class MenuManager : public GameEngineMenuManager {
 public:
  static constexpr const char* kGameScene = "Game";

  // A full-screen loading overlay (may be absent); hidden at creation. When
  // none is set, a child named "canvasLoading" is taken.
  GameObject* canvasLoading = nullptr;

  // The scene's MenuManager, or nullptr.
  static MenuManager* Get();

  // Closes the calling menu at once, shows the overlay and loads "Game" after
  // the build's start delay (8 s unless the build says otherwise). A second
  // call while a match is on its way does nothing.
  void StartGame(GameEngineMenu* caller);
  bool startingGame() const { return startingGame_; }
  // Seconds StartGame waits before loading the match.
  static float StartGameDelay();
  // Plays `clip`, else ButtonClickSound, else the audio service's click, once.
  void PlayButtonClickSound(const AudioClipPtr& clip = nullptr);

  // The menu on the object of that name below the manager, or nullptr.
  GameEngineMenu* FindMenu(std::string_view name) const;
  // Shows that menu with the current one as its way back; false, logged,
  // when the scene has no menu of that name.
  bool ShowMenuNamed(std::string_view name);

  void Awake() override;

 private:
  void LoadGame(GameEngineMenu* caller);
  bool startingGame_ = false;
};
