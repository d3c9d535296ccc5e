/*
 * Runs the pause screen of a match: opening it halts the match and fills the statistics, closing
 * it lets the match go on. Create builds the layout, and Awake finds the elements and connects the
 * buttons. With dontPause set, the screen opens over a running match and offers only the way back.
 * Leaving goes through OnBackToMenuClicked, which settles the party charge and the progress before
 * it schedules the menu scene.
 */
#include "hud/MenuPause.h"

#include <cmath>
#include <vector>

#include "competitions/SeasonManager.h"
#include "competitions/records/MatchResult.h"
#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/MatchView.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/MenuGameModePartyMode.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

bool HasTouch() {
  GameEngineInput* in = GameEngineInput::Instance();
  return in && in->hasTouch();
}

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

// Rounds to the nearest whole percent, halves upwards: 2 against 1 gives 67% and 1 against 2 gives
// 33%. With 1 against 7 both shares end in a half, so the texts read 13% and 88% and add up to
// 101. No possession at all gives 0%.
std::string MenuPause::PossessionText(int32_t own, int32_t other) {
  // Widened before adding, so that two large counts cannot overflow.
  const int64_t sum = int64_t(own) + other;
  if (sum <= 0) return "0%";
  const double share = double(own) / double(sum) * 100.0 + 0.5;
  return std::to_string(static_cast<int64_t>(std::floor(share))) + "%";
}

std::string MenuPause::PassesCompletedText(int32_t passes, int32_t completed) {
  if (passes <= 0) return "0%";
  // The share as 100 / passes * completed, truncated; an integer form keeps 2 of 3 at 66.
  return std::to_string(int64_t(completed) * 100 / passes) + "%";
}

// Returns nullptr if the layout cannot be built, so callers have to test the result.
MenuPause* MenuPause::Create(GameObject* parent) {
  GameObject* root = MenuLayouts::Build(kLayout, parent);
  if (!root) return nullptr;
  auto* menu = root->AddComponent<MenuPause>();
  menu->location = "MenuPause";
  menu->initialSelectedElement = root->FindDescendant("buttonResume");
  return menu;
}

void MenuPause::Awake() {
  Menu::Awake();
  buttonResume = Element<Button>("buttonResume");
  buttonBack = Element<Button>("buttonBack");
  buttonShowControls = Element<Button>("buttonShowControls");
  labelShowControls = Element<Text>("labelShowControls");
  auto texts = [this](const char* name, std::array<Text*, 2>& into) {
    // The elements are numbered from 1 and the arrays from 0: "team1" goes into slot 0.
    for (int i = 0; i < 2; ++i) into[i] = Element<Text>(name + std::to_string(i + 1));
  };
  texts("team", teams);
  texts("goals", goals);
  texts("possession", possession);
  texts("shots", shots);
  texts("passes", passes);
  texts("passesCompleted", passesCompleted);
  texts("corners", corners);
  texts("penalties", penalties);
  if (buttonResume)
    buttonResume->onClick.push_back([this] {
      // Tested at the click and not when connected, so onResume may be set after Awake.
      if (onResume) onResume();
    });
  if (buttonBack) buttonBack->onClick.push_back([this] { OnBackToMenuClicked(); });
  if (buttonShowControls) buttonShowControls->onClick.push_back([this] { OnControlsClicked(); });
}

void MenuPause::OnMenuOpen() {
  Menu::OnMenuOpen();
  UpdateControls();
  FillStatistics();
  if (match) {
    if (dontPause)
      match->Resume();
    else
      match->Pause();
  }
  // Create names buttonResume as the initial selection. When that button is hidden, the selection
  // moves to the button that leaves.
  if (buttonResume && !buttonResume->gameObject()->activeSelf() && buttonBack)
    if (EventSystem* events = EventSystem::current()) events->SetSelected(buttonBack);
}

void MenuPause::OnMenuClosed() {
  if (match) match->Resume();
  Menu::OnMenuClosed();
}

void MenuPause::FillStatistics() {
  const MatchResult r = match ? match->Result() : MatchResult{};
  const std::array<TeamDefinition*, 2> t{r.team1, r.team2};
  for (int i = 0; i < 2; ++i) {
    // The result's arrays are indexed by team number, 1 and 2. Slot 0 reads team 1 with 2 as the
    // opponent, and slot 1 the reverse.
    const int s = i + 1, o = 2 - i;
    SetText(teams[i], t[i] ? t[i]->nameTeam : std::string());
    SetText(goals[i], std::to_string(r.score[s]));
    SetText(shots[i], std::to_string(r.shots[s]));
    SetText(passes[i], std::to_string(r.passes[s]));
    SetText(corners[i], std::to_string(r.corners[s]));
    SetText(penalties[i], std::to_string(r.penalties[s]));
    SetText(possession[i], PossessionText(r.possession[s], r.possession[o]));
    SetText(passesCompleted[i], PassesCompletedText(r.passes[s], r.completedPasses[s]));
  }
}

void MenuPause::ArrangeButtons() {
  std::vector<RectTransform*> shown;
  for (Button* b : {buttonResume, buttonBack, buttonShowControls})
    if (b && b->gameObject()->activeSelf())
      if (auto* rt = b->GetComponent<RectTransform>()) shown.push_back(rt);
  constexpr float kStep = 380.0f;
  // Centres the row on 0: three buttons stand at -380, 0 and 380, two at -190 and 190, one at 0.
  // The test for empty keeps the unsigned size from wrapping below zero.
  const float first = -kStep * 0.5f * float(shown.empty() ? 0 : shown.size() - 1);
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i]->anchoredPosition.x = first + kStep * float(i);
}

// Has to run before the menu opens for dontPause to count there. The buttons are hidden before
// ArrangeButtons, which places only active ones.
void MenuPause::HideResumeButtonAndDontPause() {
  if (buttonResume) buttonResume->gameObject()->SetActive(false);
  if (buttonShowControls) buttonShowControls->gameObject()->SetActive(false);
  dontPause = true;
  ArrangeButtons();
  if (buttonBack)
    if (EventSystem* events = EventSystem::current()) events->SetSelected(buttonBack);
}

void MenuPause::UpdateControls() {
  const bool touch = HasTouch();
  if (buttonShowControls && !touch) buttonShowControls->gameObject()->SetActive(false);
  ArrangeButtons();
  // Until the player has chosen, the controls show exactly where there is touch input.
  const bool show = GameStore::GetBool("ShowControls", touch);
  SetText(labelShowControls, show ? "HIDE CONTROLS" : "SHOW CONTROLS");
  if (joypad) joypad->UpdateControls();
}

void MenuPause::OnControlsClicked() {
  Click();
  // Reads with the same default as UpdateControls, so the first click reverses what is on screen:
  // with touch it stores false.
  GameStore::SetBool("ShowControls", !GameStore::GetBool("ShowControls", HasTouch()));
  if (!GameStore::Save()) Log::Warning("MenuPause: the controls setting was not saved");
  UpdateControls();
}

void MenuPause::OnBackToMenuClicked() {
  // The scene loads only after a delay, and a second click in that time would charge and save
  // again.
  if (leaving_) return;
  Click();
  if (match) match->Resume();
  ChargePartyPlayerForLeaving();
  Log::Info("+++ back to menu");
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = SeasonManager::Instance();
  if (pp && sm && pp->selectedGameModeDefinition) {
    sm->saveProgress(*pp->selectedGameModeDefinition);
    sm->submitGameProgress();
  }
  if (GameObject* g = GameObject::Find("Game"))
    if (Game* game = g->GetComponent<Game>()) game->RemoveDelegates();
  if (!World::IsSceneRegistered("Menu")) {
    Log::Warning("MenuPause: no menu scene to return to");
    return;
  }
  leaving_ = true;
  // The loading overlay covers the wait; the menu scene brings its own.
  GameObject* overlay = nullptr;
  if (GameEngineMenuManager* m = manager())
    overlay = m->gameObject()->FindDescendant("canvasLoading");
  // The overlay is optional. As the last sibling it is drawn above the rest of its canvas group.
  if (overlay) {
    overlay->SetActive(true);
    overlay->SetAsLastSibling();
  }
  InvokeRealtime(
      [overlay] {
        // Runs after the delay in real time; if loading fails, the overlay is taken away again so
        // that it does not cover the screen.
        if (!World::current()->LoadScene("Menu")) {
          Log::Error("MenuPause: the menu scene cannot be loaded");
          if (overlay) overlay->SetActive(false);
        }
      },
      MenuManager::StartGameDelay());
}

// Charges only for a match still running in party mode with a player set; in other cases leaving
// costs nothing.
void MenuPause::ChargePartyPlayerForLeaving() {
  if (!match || match->Ended()) return;  // after the final whistle the result stands
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || !pp->partyPlayer || !pp->selectedGameModeDefinition ||
      !pp->selectedGameModeDefinition->partyMode)
    return;
  Log::Info("+++ party player " + pp->partyPlayer->playerName() + " left the match early");
  MenuGameModePartyMode::ChargeEarlyExit(*pp->partyPlayer);
}
