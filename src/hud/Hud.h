#pragma once
// The overlay of the match scene: the score bug (team names and colours, the
// score, the clock), the shoot-out panel, the skill game's warning line and
// the pause button, built from the layout document data/ui/Hud.plist. It
// reads the match only through its MatchView and opens the match's dialogs
// on the scene's menu stack. Without a layout (a bare test scene) it keeps
// the state of MatchHud alone.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "match/MatchHud.h"

class Button;
class GameEngineMenu;
class GameEngineMenuManager;
class Image;
class Joypad;
class MenuPause;
class MenuRecord;
class Text;

class Hud : public MatchHud {
 public:
  static constexpr const char* kLayout = "Hud";

  GameObject* overlay = nullptr;  // the built layout's root
  std::array<Text*, 2> names{};   // "Name (1)", "Name (2)"
  Image* teamColor1 = nullptr;
  Image* teamColor2 = nullptr;
  std::array<Text*, 2> score{};  // "Score (1)", "Score (2)"
  Text* time = nullptr;
  GameObject* seperator = nullptr;
  GameObject* hudPenalties = nullptr;
  std::array<Image*, kMarks> hudPenaltiesResult1{}, hudPenaltiesResult2{};
  Text* warningLabel = nullptr;
  Button* buttonPause = nullptr;
  Button* buttonRecord = nullptr;
  Text* labelButton1 = nullptr;  // the on-screen action buttons' captions
  Text* labelButton2 = nullptr;
  // What the replay button does (the replay menu hooks in here).
  std::function<void()> onRecordClicked;
  static constexpr int32_t kReplayMinFrames = 60;
  Joypad* joypad = nullptr;
  GameEngineMenuManager* menuManager = nullptr;
  GameEngineMenu* menuTutor = nullptr;  // the lesson dialog while it is open
  MenuPause* menuPause = nullptr;       // the pause menu and statistics screen
  MenuRecord* menuRecord = nullptr;     // the replay menu

  // A short name as the bug shows it: spaces break lines, then underscores
  // become spaces ("ab_cd ef" -> "ab cd\nef").
  static std::string ShortName(std::string_view nameShort);

  struct Lesson {
    std::string title, text;  // empty title: no dialog
  };
  // A lesson's words for the way the user plays: a controller, else a touch
  // screen, else the keyboard.
  static Lesson LessonFor(TutorInfo info, bool controller, bool touch);
  bool ShowTutor(TutorInfo info) override;

  void Start() override;
  void Update() override;

  void ShowPenaltyScore(bool show) override;
  void SetPenaltyResult(int32_t team, bool goal, int32_t index) override;
  void ShowWarning(const std::string& text) override;
  void HideWarning() override;
  void ShowTutorDialog(const std::string& title, const std::string& text, bool withLesson) override;

  // Pauses the match; the pause button or the input button "Pause" again resumes it.
  void ShowPauseMenu(bool withoutLocation) override;
  // The statistics screen after the final whistle (the pause menu without Resume).
  void ShowStatsAfterGame() override;
  void ShowGameStats();
  bool PauseMenuOpen() const;
  // The pause button and the input button "Pause".
  void OnPauseClicked();
  // The replay button: ignored while the pause menu is open.
  void OnRecordClicked();
  // The lesson dialog's OK.
  void OnOK();
  // Any menu or dialog over the match.
  bool MenuOpen() const;

 private:
  void BuildOverlay();
  void BuildMenus();
  void ShowTeams();
  void PaintMarks();
  bool controlsUpdated_ = false;
  bool demo_ = false;
};
