/*
 * Runs the turn-taking of party mode on top of the stored round, last player and fixture. Showing
 * the menu leads to Open, which reads that state, decides whose turn it is, chooses the panel and
 * refreshes the rows. Start marks the turn as played and hands the match to the profile and the
 * menu manager; the next Open then passes the turn on and, when everyone is through, closes the
 * round. The handlers change the participants, the store or activePlayer first and call UpdateUI
 * last, because the rows and the start button are derived afresh there.
 */
#include "menus/MenuGameModePartyMode.h"

#include "competitions/records/LogoPainter.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngineDebugSupport.h"
#include "menus/Dialog.h"
#include "menus/MenuManager.h"
#include "menus/PartyModePlayer.h"
#include "menus/PartyRound.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/util/Random.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

void SetText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void SetActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Paints the logo only when the team changes: the rows refresh at every click.
void ShowLogo(Image* image, const TeamDefinition* team, const TeamDefinition*& shown) {
  if (!image) return;
  // The sprite is painted again for the same team only if it has been lost. A null team drops the
  // sprite.
  if (team != shown || (team && !image->sprite))
    image->sprite = team ? LogoPainter::Paint(team->logo, 128) : nullptr;
  // This writes through to the caller's own pointer, logoLeft_ or logoRight_, which is how the
  // next refresh knows what is painted. Each image therefore needs a pointer of its own.
  shown = team;
  // Zero alpha hides the image while there is no team.
  image->color = {1.0f, 1.0f, 1.0f, team ? 1.0f : 0.0f};
}
}  // namespace

// Adds to both counters instead of setting them, so a total of 7 against becomes 12. It is static
// because the caller needs only the participant, not this menu.
void MenuGameModePartyMode::ChargeEarlyExit(PartyPlayer& player) {
  player.setGoalsOtherRound(player.goalsOtherRound() + kQuitPenaltyGoals);
  player.setGoalsOtherTotal(player.goalsOtherTotal() + kQuitPenaltyGoals);
  if (!GameStore::Save())
    Log::Warning("MenuGameModePartyMode: the early-exit charge was not saved");
}

void MenuGameModePartyMode::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  panelOverview = Element("panelOverview");
  panelInfo = Element("panelInfo");
  panelFixture = Element("panelFixture");
  labelRound = Element<Text>("labelRound");
  labelConfigure = Element<Text>("labelConfigure");
  labelNotConfigured = Element<Text>("labelNotConfigured");
  labelTeamLeft = Element<Text>("labelTeamLeft");
  labelTeamRight = Element<Text>("labelTeamRight");
  imageLogoTeamLeft = Element<Image>("imageLogoTeamLeft");
  imageLogoTeamRight = Element<Image>("imageLogoTeamRight");
  buttonStart = Element<Button>("buttonStart");
  buttonConfigure = Element<Button>("buttonConfigure");
  buttonReset = Element<Button>("buttonReset");
  buttonBack = Element<Button>("buttonBack");
  if (buttonStart) buttonStart->onClick.push_back([this] { OnStartClicked(); });
  if (buttonConfigure) buttonConfigure->onClick.push_back([this] { OnConfigureClicked(); });
  if (buttonReset) buttonReset->onClick.push_back([this] { OnResetClicked(); });
  if (buttonBack) buttonBack->onClick.push_back([this] { OnBackClicked(); });
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  // Backspace and Escape belong to a name being typed, not to the way back.
  back->onKeyDown.push_back([this] {
    if (!EditingName()) OnBackClicked();
  });

  // The rows are collected afresh, in the order of the element numbers. Their position in this
  // list is what PartyRound's results refer to.
  players.clear();
  PlayerProfile* pp = PlayerProfile::Instance();
  for (int i = 0; i < GameEngineInput::kMaxPlayers; ++i) {
    GameObject* o = Element("PartyModePlayer" + std::to_string(i));
    auto* row = o ? o->GetComponent<PartyModePlayer>() : nullptr;
    if (!row) continue;
    row->player = nullptr;
    // A row finds its participant by index, not by its place in the profile's list.
    if (pp)
      for (PartyPlayer* p : pp->partyPlayers)
        if (p && p->index == row->index) row->player = p;
    if (!row->player) {
      // Content without that participant: the row has nothing to show.
      o->SetActive(false);
      continue;
    }
    row->onStateClicked = [this](PartyModePlayer& r) { OnStateClicked(r); };
    row->onNextClicked = [this](PartyModePlayer& r) { OnSelectClicked(r); };
    // Only rows with a participant get this far, so the other methods use r->player without
    // testing it. Adding a row without one would crash DeriveRoundState and UpdateUI.
    players.push_back(row);
  }
}

// True while the name field of some row has the keyboard; the cancel key handler asks this before
// it leaves the menu.
bool MenuGameModePartyMode::EditingName() const {
  for (const PartyModePlayer* r : players)
    if (r->inputName && r->inputName->CapturesInput()) return true;
  return false;
}

// Keeps exactly the order and length of the rows, disabled participants included. PartyRound
// returns positions in this list, and they are used directly to index players, so nothing may be
// filtered out here.
std::vector<PartyPlayer*> MenuGameModePartyMode::Participants() const {
  std::vector<PartyPlayer*> out;
  for (PartyModePlayer* r : players) out.push_back(r->player);
  return out;
}

int MenuGameModePartyMode::PositionOf(const PartyModePlayer* row) const {
  for (int i = 0; i < static_cast<int>(players.size()); ++i)
    if (players[i] == row) return i;
  return -1;
}

// Looks up by the participant's index, as stored under kLastPlayedPlayerKey, which need not equal
// the row's position. Returns null when no row has it, and Open then starts with the first player.
PartyModePlayer* MenuGameModePartyMode::RowOfIndex(int index) const {
  for (PartyModePlayer* r : players)
    if (r->player && r->player->index == index) return r;
  return nullptr;
}

// A menu set on the field wins and the name is only the fallback. The result can be null, so each
// caller has its own way on.
GameEngineMenu* MenuGameModePartyMode::MenuNamed(GameEngineMenu* set, const char* name) const {
  if (set) return set;
  return menuManager ? menuManager->FindMenu(name) : nullptr;
}

// Reads the keys that the quick-game set-up writes when it runs for party mode, so the names must
// agree on both sides. The old selection is cleared first, so that without a profile the fixture
// counts as not valid.
void MenuGameModePartyMode::ReadFixture() {
  PlayerProfile* pp = PlayerProfile::Instance();
  leftSeasonSelected = rightSeasonSelected = nullptr;
  leftTeamSelected = rightTeamSelected = nullptr;
  if (!pp) return;
  if (auto s = GameStore::GetString(kLeftSeasonKey)) leftSeasonSelected = pp->GetSeasonByName(*s);
  if (auto s = GameStore::GetString(kRightSeasonKey)) rightSeasonSelected = pp->GetSeasonByName(*s);
  leftTeamSelected = pp->GetTeamByUniqueId(GameStore::GetInt(kLeftTeamKey, -1));
  rightTeamSelected = pp->GetTeamByUniqueId(GameStore::GetInt(kRightTeamKey, -1));
}

bool MenuGameModePartyMode::FixtureValid() const {
  return leftSeasonSelected && rightSeasonSelected && leftTeamSelected && rightTeamSelected;
}

bool MenuGameModePartyMode::InfoShown() const {
  return infoShown_;
}

bool MenuGameModePartyMode::StartEnabled() const {
  // While the info panel is up the button only closes it, so it needs no fixture and no
  // participants.
  if (InfoShown()) return true;
  return FixtureValid() && PartyRound::EnabledCount(Participants()) > 1 && activePlayer;
}

void MenuGameModePartyMode::DeriveRoundState() {
  // Nobody has played the present round yet, and there was one before: its
  // results are what the rows show until the next match starts.
  bool anyPlayed = false;
  for (PartyModePlayer* r : players)
    if (r->player->lastRoundPlayed() >= currentRound) anyPlayed = true;
  // With currentRound 3 and nobody beyond round 2, the results of round 2 are still on show. As
  // soon as one participant has played round 3 this is false. In round 1 there is nothing earlier
  // to show.
  clearRoundOnStart = !anyPlayed && currentRound > 1;
  for (PartyModePlayer* r : players) {
    const int last = r->player->lastRoundPlayed();
    // In that example a participant whose last round is 2 gets toPlay false, which keeps the
    // result visible, and one who last played in round 1 gets true. Once round 3 has begun, only
    // those who have played it get false.
    r->player->toPlay = !(last >= currentRound || (clearRoundOnStart && last == currentRound - 1));
  }
}

// Also serves as the full refresh after a reset or a simulated result, so whatever must survive it
// has to be in the store beforehand.
void MenuGameModePartyMode::Open() {
  PlayerProfile* pp = PlayerProfile::Instance();
  // Reached after a match or from a test, the set-up is still party mode's.
  if (pp && !(pp->selectedGameModeDefinition && pp->selectedGameModeDefinition->partyMode))
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g && g->partyMode) {
        pp->selectedGameModeDefinition = g;
        break;
      }
  currentRound = GameStore::GetInt(kCurrentRoundKey, 1);
  // Rounds count from 1; a smaller stored number is taken as 1.
  if (currentRound < 1) currentRound = 1;
  lastPlayedPlayer = GameStore::GetInt(kLastPlayedPlayerKey, -1);
  DeriveRoundState();
  activePlayer = nullptr;
  PartyModePlayer* last = RowOfIndex(lastPlayedPlayer);
  if (!last) {
    SelectFirstPlayer();
  } else {
    // The turn is handed on from whoever played last. If that was the final match of the round,
    // SelectNext closes the round here, on the way back from the match.
    activePlayer = last;
    SelectNext();
  }
  ReadFixture();
  // Without a complete fixture the menu opens on the info panel.
  ShowPanels(FixtureValid());
  UpdateUI();
}

void MenuGameModePartyMode::ShowPanels(bool overview) {
  infoShown_ = !overview;
  SetActive(panelOverview, overview);
  SetActive(panelInfo, !overview);
}

void MenuGameModePartyMode::SelectFirstPlayer() {
  const auto list = Participants();
  const int first = PartyRound::FirstPlayer(list, currentRound);
  activePlayer = first >= 0 ? players[static_cast<std::size_t>(first)] : nullptr;
  // A turn needs at least two enabled participants; one alone has nobody to play against in the
  // ranking.
  if (PartyRound::EnabledCount(list) <= 1) activePlayer = nullptr;
}

// Leaves the turn where it is while the active participant is enabled and has still to play this
// round. Otherwise it moves to the next one, or closes the round if there is none and the round is
// complete. It may therefore raise currentRound and save, and callers must refresh the rows
// afterwards.
void MenuGameModePartyMode::SelectNext() {
  const auto list = Participants();
  const int enabled = PartyRound::EnabledCount(list);
  if (activePlayer && enabled > 1) {
    PartyPlayer* p = activePlayer->player;
    if (p->lastRoundPlayed() >= currentRound || !p->isEnabled()) {
      const int next = PartyRound::NextPlayer(list, PositionOf(activePlayer), currentRound);
      if (next >= 0) {
        activePlayer = players[static_cast<std::size_t>(next)];
      } else {
        activePlayer = nullptr;
        if (PartyRound::IsComplete(list, currentRound)) {
          // The new number is in the store before the save, so opening the menu again begins with
          // the new round and does not award the finished one twice. With round 2 complete,
          // currentRound becomes 3 while the participants still have 2 as their last round.
          ++currentRound;
          GameStore::SetInt(kCurrentRoundKey, currentRound);
          if (PlayerProfile* pp = PlayerProfile::Instance()) PartyRound::AwardRound(*pp, list);
          GameStore::Save();
          // The finished results stay visible until the next match starts, when ClearRoundIfShown
          // removes them. This is the same state DeriveRoundState finds after a restart.
          clearRoundOnStart = true;
          Log::Info("+++ party round " + std::to_string(currentRound - 1) + " complete");
        }
        // Covers both cases: the first turn of the new round, or a fresh search when the round was
        // not complete.
        SelectFirstPlayer();
      }
    }
  }
  // Reached with no active participant when there was none to begin with, for example after a
  // second one has just been enabled.
  if (!activePlayer) SelectFirstPlayer();
  if (enabled <= 1) activePlayer = nullptr;
}

// Derives everything visible from the current state and changes none of the party's own state, so
// it can be called after any change.
void MenuGameModePartyMode::UpdateUI() {
  PlayerProfile* pp = PlayerProfile::Instance();
  const bool valid = FixtureValid();
  const auto list = Participants();
  const int worst = pp ? PartyRound::WorstRank(*pp, list) : 0;
  for (PartyModePlayer* r : players) {
    PartyPlayer* p = r->player;
    PartyModePlayer::View v;
    v.fixtureValid = valid;
    v.active = r == activePlayer;
    v.playedRound = p->lastRoundPlayed() >= currentRound;
    // A result is shown for those who have played, including last round's result while that is
    // still on display; toPlay carries this distinction.
    v.showRound = !p->toPlay && p->lastRoundPlayed() > 0;
    // Rank 0 stands for no rank, as for a participant who has not played yet.
    v.totalRank = pp && p->lastRoundPlayed() > 0 ? pp->ComputeRankingTotal(*p) : 0;
    v.roundRank = pp && v.showRound ? pp->ComputeRankingRound(*p) : 0;
    // Winner and loser are marked only when the round is finished. Ranks 1, 1 and 3 give two
    // winners and one loser; if all share rank 1, worst is 1 and nobody is marked as the loser.
    if (clearRoundOnStart && v.showRound) {
      v.roundWinner = v.roundRank == 1;
      v.roundLoser = worst != 1 && v.roundRank == worst;
    }
    r->Show(v);
  }
  SetText(labelRound, "Round " + std::to_string(currentRound));
  SetText(labelConfigure, valid ? "CHANGE" : "CONFIGURE");
  SetActive(panelFixture, valid);
  if (labelNotConfigured) SetActive(labelNotConfigured->gameObject(), !valid);
  if (buttonReset) SetActive(buttonReset->gameObject(), valid);
  SetText(labelTeamLeft, leftTeamSelected ? leftTeamSelected->nameTeam : "");
  SetText(labelTeamRight, rightTeamSelected ? rightTeamSelected->nameTeam : "");
  ShowLogo(imageLogoTeamLeft, valid ? leftTeamSelected : nullptr, logoLeft_);
  ShowLogo(imageLogoTeamRight, valid ? rightTeamSelected : nullptr, logoRight_);
  // StartEnabled depends on the panel shown, the fixture, the number enabled and activePlayer, so
  // a change to one of them without UpdateUI leaves the button out of date.
  if (buttonStart) buttonStart->interactable = StartEnabled();
}

void MenuGameModePartyMode::OnMenuShow() {
  Menu::OnMenuShow();
  Open();
}

void MenuGameModePartyMode::Update() {
  // The developer key, in development runs only, while this menu is in front.
  if (!GameEngineDebugSupport::inEditor() || !Input::GetKeyDown(Key::F9)) return;
  if (menuManager && menuManager->CurrentMenu == this) SimulateWin();
}

// Wipes the finished round's goals for all rows, disabled ones too, and leaves the totals alone.
// In the middle of a round it does nothing, so results already played stay. It must run before a
// new result is added to the round.
void MenuGameModePartyMode::ClearRoundIfShown() {
  if (!clearRoundOnStart) return;
  for (PartyModePlayer* r : players) {
    r->player->setGoalsSelfRound(0);
    r->player->setGoalsOtherRound(0);
    r->player->toPlay = true;
  }
  clearRoundOnStart = false;
}

void MenuGameModePartyMode::OnStartClicked() {
  Click();
  if (InfoShown()) {
    // The first press only closes the info panel. The panel changes before UpdateUI because
    // StartEnabled then applies its stricter test, and the button goes grey if the fixture is
    // missing.
    ShowPanels(true);
    UpdateUI();
    return;
  }
  if (!StartEnabled()) {
    Log::Info("+++ party start refused: no fixture, too few participants or nobody's turn");
    return;
  }
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || !menuManager) {
    Log::Warning("MenuGameModePartyMode: no profile or menu manager, no match");
    return;
  }
  PartyPlayer* active = activePlayer->player;
  pp->selectedTeam1 = leftTeamSelected;
  pp->selectedTeam2 = rightTeamSelected;
  pp->demo = false;
  pp->returnToMenuAfterGame = gameObject()->name();
  pp->homeMatch = true;
  pp->partyPlayer = active;
  pp->LoadGameOptionsForCurrentGameMode();
  // The turn counts as played before the match begins and is saved with it, so breaking off the
  // match does not give the participant another go.
  active->setLastRoundPlayed(currentRound);
  lastPlayedPlayer = active->index;
  GameStore::SetInt(kLastPlayedPlayerKey, lastPlayedPlayer);
  ClearRoundIfShown();
  if (!GameStore::Save()) Log::Warning("MenuGameModePartyMode: the party state was not saved");
  // Has to follow ClearRoundIfShown, which sets toPlay for every row. It may follow the save
  // because toPlay lives only in memory.
  active->toPlay = false;
  pp->players = 1;
  // One user plays, on the left team's side; the remaining places stay unset.
  pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  Log::Info("+++ party match for " + active->playerName() + ", round " +
            std::to_string(currentRound));
  GameEngineInput* in = GameEngineInput::Instance();
  if (in && in->ConnectedControllersCount() > 1) {
    // With two or more controllers the side is chosen first, and the match is not started from
    // here.
    if (GameEngineMenu* side = MenuNamed(menuSelectSide, kSelectSideMenuName)) {
      menuManager->ShowMenu(side, true, -1);
      return;
    }
    Log::Warning("MenuGameModePartyMode: no side selection in this scene, player 1 plays");
  }
  menuManager->StartGame(this);
}

void MenuGameModePartyMode::OnStateClicked(PartyModePlayer& row) {
  Click();
  // Participants can be switched on and off only once there is a fixture.
  if (!row.player || !FixtureValid()) return;
  row.player->setIsEnabled(!row.player->isEnabled());
  GameStore::Save();
  // Passes the turn on when its row went off, finds one when there was none,
  // and leaves none when a participant is alone.
  SelectNext();
  UpdateUI();
}

void MenuGameModePartyMode::OnSelectClicked(PartyModePlayer& row) {
  Click();
  // The turn can be given only to someone who still has one in this round, and not when a
  // participant is alone.
  if (!row.player || !PartyRound::HasTurn(row.player, currentRound)) return;
  if (PartyRound::EnabledCount(Participants()) <= 1) return;
  activePlayer = &row;
  UpdateUI();
}

void MenuGameModePartyMode::OnConfigureClicked() {
  Click();
  if (!menuManager) return;
  if (GameEngineMenu* quick = MenuNamed(menuQuickGameMode, kQuickGameMenuName)) {
    menuManager->ShowMenu(quick, true, -1);
    return;
  }
  Log::Warning("MenuGameModePartyMode: the quick-game set-up is not in this scene");
}

void MenuGameModePartyMode::OnResetClicked() {
  Click();
  Dialog* d = Dialog::Create(dialogTemplate);
  // If the template yields no dialog, nothing is reset.
  if (!d) return;
  if (d->labelHeader) d->labelHeader->text = "RESET STATS";
  if (d->labelTitle) d->labelTitle->text = "Please confirm that you want to reset the stats!";
  if (d->labelText) d->labelText->text = "";
  if (d->labelButtonLeft) d->labelButtonLeft->text = "Cancel";
  if (d->labelButtonRight) d->labelButtonRight->text = "Reset";
  // Only the right button resets anything; the dialog itself changes no stats.
  d->onRightButton = [this] { OnResetConfirmed(); };
  if (menuManager) menuManager->PushMenu(d);
}

void MenuGameModePartyMode::OnResetConfirmed() {
  // With both keys gone, Open falls back to round 1 and no last player, so the first participant
  // starts. The fixture keys are not removed, so the same match stays set up.
  GameStore::Remove(kCurrentRoundKey);
  GameStore::Remove(kLastPlayedPlayerKey);
  for (PartyModePlayer* r : players) r->player->Reset();
  clearRoundOnStart = false;
  if (!GameStore::Save()) Log::Warning("MenuGameModePartyMode: the reset was not saved");
  Open();
}

void MenuGameModePartyMode::OnBackClicked() {
  Click();
  if (!menuManager) return;
  // Goes to the mode selection when it can be found, otherwise to wherever the menu manager's own
  // back step leads.
  if (GameEngineMenu* modes = MenuNamed(menuGameModeSelect, kGameModeMenuName))
    menuManager->ShowMenu(modes, true, -1);
  else
    menuManager->BackMenu();
}

// Despite the name, the result is random and may be a draw or a defeat. It follows the same path
// as a real match: old results cleared, turn marked as played, then Open passes the turn on and
// may close the round.
void MenuGameModePartyMode::SimulateWin() {
  if (!activePlayer) {
    Log::Info("+++ SimulateWin: nobody's turn");
    return;
  }
  // Comes first because the goals below are added to the round's counters; later it would wipe the
  // new result and set toPlay again.
  ClearRoundIfShown();
  PartyPlayer* p = activePlayer->player;
  const int self = Random::Range(0, 5), other = Random::Range(0, 5);
  p->setLastRoundPlayed(currentRound);
  p->toPlay = false;
  p->setGoalsSelfRound(p->goalsSelfRound() + self);
  p->setGoalsOtherRound(p->goalsOtherRound() + other);
  p->setGoalsSelfTotal(p->goalsSelfTotal() + self);
  p->setGoalsOtherTotal(p->goalsOtherTotal() + other);
  // Only the store is written, since Open reads lastPlayedPlayer back from there.
  GameStore::SetInt(kLastPlayedPlayerKey, p->index);
  Log::Info("+++ SimulateWin " + p->playerName() + " " + std::to_string(self) + ":" +
            std::to_string(other));
  if (!GameStore::Save()) Log::Warning("MenuGameModePartyMode: the simulated result was not saved");
  Open();
}
