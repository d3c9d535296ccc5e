#pragma once
// The trophy screen after the match that finished a competition in place
// 1-3: the trophy, the place, confetti and the crowd, and Share. The match
// overlay opens it and gets the Back press through onBack.
#include <functional>
#include <string>

#include "menus/Menu.h"
#include "platform/audio/AudioClip.h"

class Button;
class GlitterManager;
class Image;
class Text;

class MenuSeasonDone : public Menu {
 public:
  static constexpr const char* kLayout = "MenuSeasonDone";

  Text* labelSeason = nullptr;
  Text* labelCongratulations = nullptr;
  Text* labelText = nullptr;
  Text* labelShareResult = nullptr;  // where the shared picture went
  Image* imageTrophyBig = nullptr;
  Image* imageTrophySmall = nullptr;
  AudioClipPtr audioClipCrowed;
  Button* buttonShare = nullptr;
  GlitterManager* glitter = nullptr;
  int32_t rank = 0;
  // What Back does: the overlay closes the screen (and shows the statistics).
  std::function<void()> onBack;

  // The document built below `parent` with its menu; nullptr, logged, when it does not build.
  static MenuSeasonDone* Create(GameObject* parent);
  // Whether the competition of the selected entry just ended with a trophy:
  // finished, place 1-3, and for the championship qualified for its knock-out phase.
  static bool ShowsTrophy();

  void OnBackClicked();
  void OnShareClicked();

  void Awake() override;
  void OnMenuOpen() override;
};
