/*
 * Builds the match overlay from its layout, refreshes it every frame from the MatchView, and opens
 * the pause, statistics and trophy screens through the menu manager. Start collects the joypad and
 * the menu manager first, then builds the widgets that the later steps write to. A widget the
 * layout lacks stays null and its updates are skipped, so a match can run with part of an overlay
 * or none. With a pause menu, the manager's current menu decides whether a pause is open; without
 * one, pauseMenuShown alone carries that state.
 */
#include "hud/Hud.h"

#include <algorithm>

#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "control/JoypadInput.h"
#include "hud/MenuPause.h"
#include "hud/MenuRecord.h"
#include "match/Joypad.h"
#include "match/MatchView.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuSeasonDone.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
// A missing root, object or component gives nullptr, so lookups can be stored unchecked and tested
// where they are used.
template <class T>
T* Named(GameObject* root, const std::string& name) {
  GameObject* o = root ? root->FindDescendant(name) : nullptr;
  return o ? o->GetComponent<T>() : nullptr;
}

// Accepts a null label. Update calls this every frame, so an equal string leaves the label
// untouched.
void SetText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

glm::vec4 ThemeColor(const char* name, glm::vec4 fallback) {
  return UiLayoutTheme::Current().Color(name).value_or(fallback);
}
}  // namespace

std::string Hud::ShortName(std::string_view nameShort) {
  std::string s(nameShort);
  // The order of the two passes matters: "A_B C" becomes "A_B\nC", then "A B\nC". Swapped, the
  // space made from the underscore would turn into a line break too.
  for (char& c : s)
    if (c == ' ') c = '\n';
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

void Hud::Start() {
  joypad = GetComponent<Joypad>();
  menuManager = GameEngineMenuManager::globalMenuManager();
  // Must precede the calls below: the teams, the party marker and the marks all work on what it
  // builds. BuildMenus in turn hands on the joypad and needs the menu manager set above.
  BuildOverlay();
  BuildMenus();
  if (!menuRecord) menuRecord = MenuRecord::Attach(*this);
  ShowTeams();
  ShowPartyMarker();
  if (joypad) joypad->UpdateControls();
  PaintMarks();
}

void Hud::ShowPartyMarker() {
  const bool party = match && match->Result().party;
  PlayerProfile* pp = PlayerProfile::Instance();
  // Outside a party match, or without a profile, the marker is bound to no player.
  partyMarker.Bind(overlay, party && pp ? pp->partyPlayer : nullptr);
}

void Hud::BuildOverlay() {
  // A second build would add another canvas and another set of click handlers.
  if (overlay) return;
  MenuLayouts::Prepare();
  // A canvas of its own under the menus' one, so every menu covers the bug.
  GameObject* canvasObject = GameObject::Create("HudCanvas");
  // Kept inactive until resolution, sorting order and rectangle are set, then switched on before
  // the layout is built under it.
  canvasObject->SetActive(false);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = {1920.0f, 1080.0f};
  canvas->sortingOrder = -10;
  canvasObject->AddComponent<RectTransform>()->Fill();
  canvasObject->SetActive(true);
  overlay = MenuLayouts::Build(kLayout, canvasObject);
  if (!overlay) {
    Log::Warning("Hud: no overlay, the match runs without it");
    return;
  }
  names = {Named<Text>(overlay, "Name (1)"), Named<Text>(overlay, "Name (2)")};
  teamColor1 = Named<Image>(overlay, "teamColor1");
  teamColor2 = Named<Image>(overlay, "teamColor2");
  score = {Named<Text>(overlay, "Score (1)"), Named<Text>(overlay, "Score (2)")};
  time = Named<Text>(overlay, "Time");
  seperator = overlay->FindDescendant("Seperator");
  hudPenalties = overlay->FindDescendant("hudPenalties");
  // The layout numbers these marks from 0, while names and scores count from 1.
  for (int i = 0; i < kMarks; ++i) {
    hudPenaltiesResult1[i] = Named<Image>(overlay, "hudPenaltiesResult1_" + std::to_string(i));
    hudPenaltiesResult2[i] = Named<Image>(overlay, "hudPenaltiesResult2_" + std::to_string(i));
  }
  if (GameObject* w = overlay->FindDescendant("warningText")) {
    warningLabel = w->GetComponent<Text>();
    // Visibility follows the base class's warningText, so a warning already set when the overlay
    // is built shows at once.
    w->SetActive(!warningText.empty());
  }
  // The drawn joypad: the touch reader takes its regions from it and shows it.
  if (GameObject* reader = GameObject::Find("JoypadInput"))
    if (auto* in = reader->GetComponent<JoypadInput>()) {
      in->canvas = canvas;
      in->joyBack = overlay->FindDescendant("joyBack");
      in->joyFront = overlay->FindDescendant("joyFront");
      in->button1go = overlay->FindDescendant("button1go");
      in->button2go = overlay->FindDescendant("button2go");
    }
  buttonPause = Named<Button>(overlay, "buttonPause");
  buttonRecord = Named<Button>(overlay, "buttonRecord");
  if (buttonRecord) buttonRecord->onClick.push_back([this] { OnRecordClicked(); });
  labelButton1 = Named<Text>(overlay, "labelButton1");
  labelButton2 = Named<Text>(overlay, "labelButton2");
  if (buttonPause) buttonPause->onClick.push_back([this] { OnPauseClicked(); });
  // Takes over the state the base class holds by now; later changes go through ShowPenaltyScore
  // and SetPenaltyResult.
  if (hudPenalties) hudPenalties->SetActive(penaltyScoreShown);
}

void Hud::BuildMenus() {
  // Without a menu manager menuPause stays null, and the pause functions fall back to pausing and
  // resuming the match directly.
  if (menuPause || !menuManager) return;
  menuPause = MenuPause::Create(menuManager->gameObject());
  if (!menuPause) {
    Log::Warning("Hud: no pause menu, the pause key only stops the match");
    return;
  }
  menuPause->match = match;
  menuPause->joypad = joypad;
  // Resume runs the same toggle as the pause button; with the menu open it takes the closing
  // branch.
  menuPause->onResume = [this] { OnPauseClicked(); };
}

void Hud::ShowTeams() {
  if (!overlay) return;
  const MatchResult r = match ? match->Result() : MatchResult{};
  // Kept for Update, which leaves the action captions and icons alone in a demo.
  demo_ = r.demo;
  const std::array<TeamDefinition*, 2> teams{r.team1, r.team2};
  for (int i = 0; i < 2; ++i) {
    const std::string name = teams[i] ? ShortName(teams[i]->nameShort) : std::string();
    SetText(names[i], name);
    // The shoot-out panel wants the name on one line, so the breaks ShortName made turn back into
    // spaces: "A B\nC" becomes "A B C".
    std::string oneLine = name;
    for (char& c : oneLine)
      if (c == '\n') c = ' ';
    SetText(Named<Text>(overlay, "hudPenaltiesTeam" + std::to_string(i + 1)), oneLine);
  }
  if (PlayerProfile* pp = PlayerProfile::Instance()) {
    if (teamColor1) teamColor1->color = pp->GetTeamColor(0);
    if (teamColor2) teamColor2->color = pp->GetTeamColor(1);
  }
  if (r.skillgame) {
    // Goals in the first score, the course's time in the clock.
    SetText(names[0], "GOALS");
    SetText(names[1], "TIME");
    if (seperator) seperator->SetActive(false);
    // The goal count moves to the hidden separator's place, centred and at least 160 units wide: a
    // width of 90 grows to 160, one of 200 stays.
    if (score[0] && seperator) {
      auto* rt = score[0]->GetComponent<RectTransform>();
      auto* sep = seperator->GetComponent<RectTransform>();
      if (rt && sep) {
        rt->anchoredPosition = sep->anchoredPosition;
        rt->sizeDelta.x = std::max(rt->sizeDelta.x, 160.0f);
      }
      score[0]->alignment = Text::Align::MiddleCenter;
    }
    if (score[1]) score[1]->gameObject()->SetActive(false);
  }
}

void Hud::Update() {
  // During a replay nothing below runs, so the score and clock stand still and the pause input is
  // not read.
  if (!match || match->ReplayActive()) return;
  // Once the match has read its settings (at start they may not be in place yet).
  if (!controlsUpdated_ && joypad) joypad->UpdateControls();
  controlsUpdated_ = true;
  const std::array<int32_t, 3> s = match->Score();
  // Score() keeps the teams at indices 1 and 2, the labels at 0 and 1.
  SetText(score[0], std::to_string(s[1]));
  SetText(score[1], std::to_string(s[2]));
  partyMarker.Update(s);
  SetText(time, match->ClockText());
  if (buttonRecord) {
    // Exactly 60 recorded frames still hide the button; the 61st shows it, provided the match
    // supports replays.
    const bool replay = match->ReplaySupported() && match->RecordedFrames() > kReplayMinFrames;
    if (buttonRecord->gameObject()->activeSelf() != replay)
      buttonRecord->gameObject()->SetActive(replay);
  }
  // The action buttons say what they do for the side with the ball.
  if (labelButton1 && labelButton2 && !demo_) {
    // Any value other than 1 or 2 leaves the captions as they were, so they don't flicker while
    // the ball is loose.
    const int32_t holder = match->BallHolderTeam();
    if (holder == 1) SetText(labelButton1, "PASS"), SetText(labelButton2, "SHOOT");
    if (holder == 2) SetText(labelButton1, "SWITCH"), SetText(labelButton2, "SLIDE");
    ShowActionIcons(holder);
  }
  static GameEngineInput::Action pause{GameEngineInput::kPause};
  if (GameEngineInput* in = GameEngineInput::Instance())
    if (in->GetButtonDown(pause, -1)) OnPauseClicked();
  // Read after the input, which may just have opened or closed the menu. Without a pause menu the
  // flag is itself the state and must not be overwritten here.
  if (menuPause) pauseMenuShown = PauseMenuOpen();
  // Comes last because MenuOpen reads the flag refreshed above.
  if (joypad) joypad->ignoreInput = MenuOpen();
}

// Also true for the statistics screen, which is the same menu object, and false while another menu
// is the current one.
bool Hud::PauseMenuOpen() const {
  return menuPause && menuManager && menuManager->CurrentMenu == menuPause;
}

bool Hud::MenuOpen() const {
  return pauseMenuShown || (menuManager && menuManager->CurrentMenu != nullptr);
}

void Hud::ShowPenaltyScore(bool show) {
  MatchHud::ShowPenaltyScore(show);
  if (hudPenalties) hudPenalties->SetActive(show);
}

void Hud::SetPenaltyResult(int32_t team, bool goal, int32_t index) {
  // The base call comes first, since the panel and the marks below are drawn from its state.
  MatchHud::SetPenaltyResult(team, goal, index);
  if (hudPenalties) hudPenalties->SetActive(penaltyScoreShown);
  PaintMarks();
}

void Hud::PaintMarks() {
  const glm::vec4 none = ThemeColor("@line", {1.0f, 1.0f, 1.0f, 0.2f});
  const glm::vec4 scored = ThemeColor("@accent", {0.8f, 1.0f, 0.2f, 1.0f});
  const glm::vec4 missed = ThemeColor("@danger", {0.9f, 0.3f, 0.2f, 1.0f});
  for (int team = 1; team <= 2; ++team) {
    const auto& images = team == 1 ? hudPenaltiesResult1 : hudPenaltiesResult2;
    for (int i = 0; i < kMarks; ++i)
      if (Image* m = images[i]) {
        // Rows are indexed by team number, 1 or 2. A mark of 1 is a goal, 2 a miss, and anything
        // else is drawn as not yet taken.
        const int mark = penaltyMarks[team][i];
        m->color = mark == 1 ? scored : mark == 2 ? missed : none;
      }
  }
}

void Hud::ShowWarning(const std::string& text) {
  MatchHud::ShowWarning(text);
  SetText(warningLabel, text);
  if (warningLabel) warningLabel->gameObject()->SetActive(true);
}

void Hud::HideWarning() {
  MatchHud::HideWarning();
  if (warningLabel) warningLabel->gameObject()->SetActive(false);
}

// A toggle: it opens the pause menu when none is open and otherwise closes it, or resumes the
// match directly when there is no menu.
void Hud::OnPauseClicked() {
  if (skillgameMenuShown) return;  // the result screen has its own Back
  const bool open = menuPause ? PauseMenuOpen() : pauseMenuShown;
  // A lesson or another screen over the paused match keeps the key to itself.
  if (MenuOpen() && !open && match && match->Paused()) return;
  Click();
  if (joypad) joypad->ButtonReset(0, false);
  if (!open) {
    ShowPauseMenu(false);
    Log::Info("+++ gamepause");
    return;
  }
  // Cleared by hand so MenuOpen is right before the next Update; without a pause menu nothing else
  // in this class resets it.
  pauseMenuShown = false;
  if (menuPause && menuManager)
    menuManager->ShowMenu(nullptr, false, -1);  // closing resumes the match
  else if (match)
    match->Resume();
}

void Hud::OnRecordClicked() {
  if (PauseMenuOpen() || (!menuPause && pauseMenuShown)) return;
  Click();
  if (onRecordClicked) onRecordClicked();
}

void Hud::ShowPauseMenu(bool withoutLocation) {
  Log::Info("+++ show pause menu");
  // Every reason to refuse is tested before the base call, so a refused request leaves the state
  // unchanged.
  const bool seasonDoneOpen =
      menuSeasonDone && menuManager && menuManager->CurrentMenu == menuSeasonDone;
  if (PauseMenuOpen() || (!menuPause && pauseMenuShown) || skillgameMenuShown || seasonDoneOpen)
    return;
  MatchHud::ShowPauseMenu(withoutLocation);
  if (menuPause && menuManager) {
    // Set before ShowMenu, so the menu already has its location when it opens.
    menuPause->location = withoutLocation ? "" : "MenuPause";
    menuManager->ShowMenu(menuPause, false, -1);  // opening pauses the match
  } else if (match) {
    match->Pause();
  }
}

void Hud::ShowStatsAfterGame() {
  MatchHud::ShowStatsAfterGame();
  Log::Info("+++ show stats after game");
  // A competition just won (or finished on the podium) gets its trophy screen first.
  if (MenuSeasonDone::ShowsTrophy() && ShowSeasonDoneMenu()) return;
  ShowGameStats();
}

bool Hud::ShowSeasonDoneMenu() {
  Log::Info("+++ show season done menu");
  if (!menuManager) return false;
  // Made once and kept for later calls; a failed creation returns false and is tried again next
  // time.
  if (!menuSeasonDone) menuSeasonDone = MenuSeasonDone::Create(menuManager->gameObject());
  if (!menuSeasonDone) return false;
  menuSeasonDone->onBack = [this] { HideSeasonDoneMenu(); };
  menuManager->ShowMenu(menuSeasonDone, false, -1);
  return true;
}

void Hud::HideSeasonDoneMenu() {
  // Closes the trophy screen only if it is still the current menu, so another screen that has
  // replaced it stays open. The statistics follow either way.
  if (menuManager && menuSeasonDone && menuManager->CurrentMenu == menuSeasonDone)
    menuManager->ShowMenu(nullptr, false, -1);
  ShowGameStats();
}

void Hud::ShowGameStats() {
  Log::Info("+++ show game stats");
  // The statistics reuse the pause menu, so if it is already open, as either screen, there is
  // nothing to open.
  if (!menuPause || !menuManager || PauseMenuOpen()) return;
  menuPause->location = "MenuStats";
  // Before it opens, so opening leaves the finished match running.
  menuPause->HideResumeButtonAndDontPause();
  menuManager->ShowMenu(menuPause, false, -1);
}
