/*
 * Holds the start of a game back until the controllers have settled their sides. Awake collects
 * the rows, OnMenuOpen clears earlier choices and locks the menu, and once OnMenuOpened has run,
 * VerifySelection is repeated in Update to unlock Next or lock it again. The flag opened_ gates
 * this work and the cancel handling in LateUpdate; opening and going back both clear it.
 * OnNextClicked writes the choices into the profile before it asks the manager to start.
 */
#include "menus/MenuSelectSide.h"

#include <algorithm>
#include <string>

#include "control/GameEngineInput.h"
#include "menus/MenuManager.h"
#include "menus/MenuPictures.h"
#include "menus/PlayerControllerSelect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

// The two flags change together, so a locked group neither reacts nor catches the pointer.
void SetInteractable(CanvasGroup* g, bool on) {
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
}
}  // namespace

void MenuSelectSide::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  // Rows supplied beforehand are kept as they are. Otherwise they are found by name, with slots
  // counted from 0 and names from 1: slot 0 looks for "player1".
  if (players.empty())
    for (int i = 0; i < GameEngineInput::kMaxPlayers; ++i)
      if (auto* p = Element<PlayerControllerSelect>("player" + std::to_string(i + 1))) {
        p->playerIndex = i;
        players.push_back(p);
      }
  if (!buttonNext) buttonNext = Element<Button>("buttonNext");
  if (!teamLogoLeft) teamLogoLeft = Element<Image>("teamLogoLeft");
  if (!teamLogoRight) teamLogoRight = Element<Image>("teamLogoRight");
  if (!labelWaiting) labelWaiting = Element<Text>("labelWaiting");
  if (buttonNext) buttonNext->onClick.push_back([this] { OnNextClicked(); });
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
}

void MenuSelectSide::OnMenuOpen() {
  Menu::OnMenuOpen();
  // Keeps Update and LateUpdate idle until the opening is over, so a cancel pressed during it does
  // not leave the menu.
  opened_ = false;
  for (PlayerControllerSelect* p : players) p->ResetChoice();
  PlayerProfile* pp = PlayerProfile::Instance();
  const TeamDefinition* teams[] = {pp ? pp->selectedTeam1 : nullptr,
                                   pp ? pp->selectedTeam2 : nullptr};
  Image* logos[] = {teamLogoLeft, teamLogoRight};
  for (int i = 0; i < 2; ++i) {
    if (!logos[i]) continue;
    TexturePtr logo = teams[i] ? MenuPictures::TeamLogo(*teams[i]) : nullptr;
    logos[i]->sprite = logo;
    // Without a team or a logo the image is hidden instead of being drawn without a sprite.
    logos[i]->gameObject()->SetActive(logo != nullptr);
  }
  SetInteractable(_canvasGroup, false);
}

void MenuSelectSide::OnMenuOpened() {
  Menu::OnMenuOpened();
  opened_ = true;
  SetInteractable(_canvasGroup, false);
  VerifySelection();
}

void MenuSelectSide::Update() {
  if (opened_) VerifySelection();
}

// Locks everything first and unlocks only at the end, so the early return always leaves Next off.
// With two controllers, one ready with a side and the other not ready, ready becomes false and the
// menu stays locked.
void MenuSelectSide::VerifySelection() {
  if (labelWaiting) labelWaiting->gameObject()->SetActive(true);
  if (buttonNext) buttonNext->interactable = false;
  SetInteractable(_canvasGroup, false);
  GameEngineInput* in = GameEngineInput::Instance();
  bool ready = true, assigned = false;
  for (PlayerControllerSelect* p : players) {
    ready = ready && p->IsReady();
    // Readiness must hold for all rows, but a single row with a controller and a side is enough
    // here. With no rows at all, ready stays true and assigned false, so Next stays locked.
    assigned = assigned || (p->HasController() && p->IsAssigned());
  }
  if (!ready || !assigned) {
    // Dropping the selection also lets the unlock step below find nothing selected and put the
    // focus on Next.
    if (in) in->setCurrentSelectedGameObject(nullptr);
    return;
  }
  if (labelWaiting) labelWaiting->gameObject()->SetActive(false);
  if (buttonNext) buttonNext->interactable = true;
  SetInteractable(_canvasGroup, true);
  // This runs again in each Update, so it selects Next only when nothing is selected; otherwise it
  // would keep pulling the focus away from Back.
  if (in && !in->currentSelectedGameObject() && buttonNext)
    in->SelectObject_(buttonNext->gameObject());
}

void MenuSelectSide::LateUpdate() {
  Menu::LateUpdate();
  if (!opened_ || !gameObject()->activeInHierarchy()) return;
  GameEngineInput* in = GameEngineInput::Instance();
  if (!in) return;
  // A cancel that took a confirmation back stays on this menu.
  for (int i = 0; i < GameEngineInput::kMaxPlayers; ++i) {
    // Each slot is judged by its own row: if slot 0 took its choice back, a cancel from slot 1 in
    // the same frame still leaves the menu. The return below stops two cancels from going back
    // twice.
    if (!in->GetButtonDown(GameEngineInput::kUICancel, i)) continue;
    bool tookBack = false;
    for (PlayerControllerSelect* p : players)
      if (p->playerIndex == i && p->tookBackThisFrame()) tookBack = true;
    if (!tookBack) {
      OnBackClicked();
      return;
    }
  }
}

void MenuSelectSide::OnNextClicked() {
  Click();
  PlayerProfile* pp = PlayerProfile::Instance();
  GameEngineInput* in = GameEngineInput::Instance();
  if (pp) {
    // The count is capped at the number of slots and is 0 without an input object.
    pp->players = std::min(in ? in->ConnectedControllersCount() : 0, GameEngineInput::kMaxPlayers);
    // Profile entries beyond the rows are set to NotSet, so no side from an earlier game remains
    // in them.
    for (std::size_t i = 0; i < pp->playersTeam.size(); ++i)
      pp->playersTeam[i] = i < players.size() ? players[i]->team : GameTeam::NotSet;
  }
  if (menuManager) menuManager->StartGame(this);
}

void MenuSelectSide::OnBackClicked() {
  Click();
  // Cleared before the manager is called, so that no further check or cancel is handled while the
  // menu goes away.
  opened_ = false;
  if (menuManager) menuManager->BackMenu();
}
