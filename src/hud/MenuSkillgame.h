#pragma once
// The skill game's result screen: the user's time, its place on the local
// leaderboard (three columns: the best three, friends and the times around
// the user's), Back, Try again and Share, with confetti over it. Its elements
// come from data/ui/MenuSkillgame.plist; Create adds the menu itself, as the
// pause menu does.
#include <cstdint>
#include <functional>
#include <string>

#include "menus/Menu.h"
#include "platform/render/Texture.h"

class Button;
class Game;
class GlitterManager;
class Text;

class MenuSkillgame : public Menu {
 public:
  static constexpr const char* kLayout = "MenuSkillgame";
  static constexpr int32_t kTopScores = 3, kFriends = 3, kAroundPlayer = 3;

  Game* game = nullptr;
  Text* labelText = nullptr;  // "YOUR TIME: 83.45"
  TexturePtr shareLogo;       // the picture shared with the result
  Text* labelRanks = nullptr;
  Text* labelNames = nullptr;
  Text* labelScores = nullptr;
  Text* labelLeaderboardTitle = nullptr;
  Button* buttonShare = nullptr;
  Button* buttonBack = nullptr;
  Button* buttonTry = nullptr;
  GlitterManager* glitter = nullptr;

  // Where the result goes and what the screen offers; read from the build
  // configuration and the device when the menu opens, unless a caller set
  // them first (tests, the screenshot tool).
  std::function<bool()> leaderboardsSupported;
  std::function<bool()> shareSupported;

  // A leaderboard score in hundredths as the column shows it: 8345 -> "83.45".
  static std::string ScoreText(int32_t hundredths);
  // The skill-game leaderboard of this device's platform.
  static std::string LeaderboardID();
  // The document built below `parent` with the menu on its root (hidden
  // until shown); nullptr, logged, when the document does not build.
  static MenuSkillgame* Create(GameObject* parent);

  void Awake() override;
  void Start() override;
  void OnMenuOpen() override;
  void OnDestroy() override;

  void OnSubmitScoreFinished();
  void OnLeaderboardScoresChanged();
  void OnBackClicked();
  void OnTryClicked();
  void OnShareClicked();
  void RemoveDelegates();

  // What the last Share asked for (the sharing service's reply too).
  std::string sharedText;
  bool shareResult = false;

 private:
  void Leave(const char* scene);
  void ClearColumns();
  int submitToken_ = 0, scoresToken_ = 0;
  bool leaving_ = false;
};
