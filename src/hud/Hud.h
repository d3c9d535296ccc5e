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

#include "hud/HudPartyMarker.h"
#include "hud/LessonPicture.h"
#include "match/MatchHud.h"
#include "platform/time/Routine.h"

class Button;
class DialogTutor;
class GameEngineMenu;
class GameEngineMenuManager;
class Image;
class Joypad;
class MenuPause;
class MenuSkillgame;
class MenuSeasonDone;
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
  Image* button1 = nullptr;  // and their icons
  Image* button2 = nullptr;
  // What the replay button does (the replay menu hooks in here).
  std::function<void()> onRecordClicked;
  static constexpr int32_t kReplayMinFrames = 60;
  Joypad* joypad = nullptr;
  GameEngineMenuManager* menuManager = nullptr;
  GameEngineMenu* menuTutor = nullptr;  // the lesson dialog while it is open
  // Where the controller's picture shows: in the open lesson dialog.
  Image* imageTutorController = nullptr;
  // The next dialog's title and text, and whether it opens after a
  // slow-motion lead-in and closes with a ramp back up.
  std::string _title, _info;
  bool _pause = false;
  // The lead-in and the ramp: time scale and real seconds.
  static constexpr float kSlowMotion = 0.1f, kLeadInSeconds = 0.5f;
  static constexpr float kRampStep = 0.01f, kRampSeconds = 0.5f;
  MenuPause* menuPause = nullptr;            // the pause menu and statistics screen
  MenuSkillgame* menuSkillgame = nullptr;    // the skill game's result, made when it ends
  MenuSeasonDone* menuSeasonDone = nullptr;  // the trophy screen, made when first needed
  HudPartyMarker partyMarker;                // the party player's name and round rank
  MenuRecord* menuRecord = nullptr;          // the replay menu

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
  void ShowTutorDialog(const std::string& title, const std::string& text, bool pause) override;

  // Pauses the match; the pause button or the input button "Pause" again resumes it.
  void ShowPauseMenu(bool withoutLocation) override;
  // The statistics screen after the final whistle (the pause menu without Resume).
  void ShowStatsAfterGame() override;
  // The skill game's result screen over the course (HudSkillgame.cpp).
  void ShowSkillgameMenu() override;
  void ShowGameStats();
  // The trophy screen; false when it cannot be built (the statistics show instead).
  bool ShowSeasonDoneMenu();
  void HideSeasonDoneMenu();
  bool PauseMenuOpen() const;
  // The pause button and the input button "Pause".
  void OnPauseClicked();
  // The replay button: ignored while the pause menu is open.
  void OnRecordClicked();
  // The lesson dialog's OK.
  void OnOK();
  // The connected controller's picture in the lesson dialog, with the
  // lesson's controls lit; nothing without a controller.
  void ShowTutorControllerImage();
  // Without controller and touch screen: the lesson's keys as key caps.
  void ShowTutorKeysImage();
  // Any menu or dialog over the match.
  bool MenuOpen() const;

 private:
  Routine OpenTutorDialog(int serial);
  Routine CloseTutorDialog(int serial);
  void OpenLesson(const std::string& title, const std::string& text, bool pause,
                  LessonPicture::Controls controls);
  LessonPicture::Controls lessonControls_ = LessonPicture::Controls::None;
  int tutorSerial_ = 0;  // counts dialogs: a routine of an older one stops
  // The icons for the side with the ball (1 or 2); nobody: they stay.
  void ShowActionIcons(int32_t holder);
  void BuildOverlay();
  void BuildMenus();
  void ShowTeams();
  void ShowPartyMarker();
  void PaintMarks();
  bool controlsUpdated_ = false;
  bool demo_ = false;
};
