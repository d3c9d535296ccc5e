/*
 * Lets the user choose a competition and a team for each of two sides, for a quick game or for
 * party mode's fixture. Each showing rebuilds the lists from the profile, restores the stored
 * choice and enables Next once both sides have a team. Pressing a competition rebuilds that side's
 * team pager; the team itself is not picked by a press but reported by Update when the pager comes
 * to rest on another entry. What belongs to one side, its entries, the selected competition entry
 * and the last reported team entry, is kept in a Side. Both ways out store the choice, and Next
 * also hands the teams to the profile and waits behind an overlay before it opens the settings.
 */
#include "menus/MenuGameModeQuickGame.h"

#include <algorithm>
#include <cstdlib>

#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "menus/MenuManager.h"
#include "menus/PanelSeasonSmallPreviewNode.h"
#include "menus/PanelTeamNode.h"
#include "menus/PanelTeamSelectJoystick.h"
#include "platform/io/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

void SetShown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Entries go at the end of the frame; hidden now so that the lists forget them at once.
void Discard(GameObject* o) {
  if (!o) return;
  o->SetActive(false);
  GameObject::Destroy(o);
}
}  // namespace

float MenuGameModeQuickGame::OverlayDelay() {
  // Without a loaded configuration the default value of a fresh GameConfiguration applies.
  const GameConfiguration* c = GameEngine::gameConfiguration();
  return c ? c->teamSelectionOverlayDelay : GameConfiguration{}.teamSelectionOverlayDelay;
}

void MenuGameModeQuickGame::Awake() {
  GameEngineMenu::Awake();
  menuManager = MenuManager::Get();
  // A field that is already set is kept; only empty ones are looked up by name.
  auto obj = [this](GameObject*& field, const char* name) {
    if (!field) field = Element(name);
  };
  obj(panelSeasonNodesLeft, "panelSeasonNodesLeft");
  obj(panelSeasonNodesRight, "panelSeasonNodesRight");
  obj(panelTeamNodesLeft, "panelTeamNodesLeft");
  obj(panelTeamNodesRight, "panelTeamNodesRight");
  obj(seasonNodeTemplate, "seasonNodeTemplate");
  obj(teamNodeTemplate, "teamNodeTemplate");
  obj(teamSelectBackgroundLeft, "teamSelectBackgroundLeft");
  obj(teamSelectBackgroundRight, "teamSelectBackgroundRight");
  if (!scrollViewSeasonsLeft) scrollViewSeasonsLeft = Element<ScrollRect>("scrollViewSeasonsLeft");
  if (!scrollViewSeasonsRight)
    scrollViewSeasonsRight = Element<ScrollRect>("scrollViewSeasonsRight");
  if (!scrollViewTeamsLeft) scrollViewTeamsLeft = Element<SnappingPager>("scrollViewTeamsLeft");
  if (!scrollViewTeamsRight) scrollViewTeamsRight = Element<SnappingPager>("scrollViewTeamsRight");
  if (!buttonNext) buttonNext = Element<Button>("buttonNext");
  if (!labelQuickGame) labelQuickGame = Element<Text>("labelQuickGame");
  if (!teamSelectLeft) teamSelectLeft = Element<PanelTeamSelectJoystick>("panelTeamSelectLeft");
  if (!teamSelectRight) teamSelectRight = Element<PanelTeamSelectJoystick>("panelTeamSelectRight");
  // The templates serve only to be copied. They stay hidden, and each copy is switched on by
  // itself.
  for (GameObject* t : {seasonNodeTemplate, teamNodeTemplate})
    if (t) t->SetActive(false);

  if (buttonNext) buttonNext->onClick.push_back([this] { OnNextClicked(); });
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  const struct {
    const char* name;
    bool left;
    int delta;
  } arrows[] = {{"buttonTeamPrevLeft", true, -1},
                {"buttonTeamNextLeft", true, 1},
                {"buttonTeamPrevRight", false, -1},
                {"buttonTeamNextRight", false, 1}};
  for (const auto& a : arrows)
    if (Button* b = Element<Button>(a.name))
      b->onClick.push_back([this, left = a.left, delta = a.delta] {
        Click();
        // Only the pager moves here. The team changes later, when Update finds the pager at rest.
        if (SnappingPager* p = left ? scrollViewTeamsLeft : scrollViewTeamsRight)
          p->ScrollTo(p->currentPage() + delta, false);
      });
  // Submit walks the selection from the left team to the right team and then to Next.
  if (teamSelectLeft) {
    teamSelectLeft->left = true;
    teamSelectLeft->pager = scrollViewTeamsLeft;
    teamSelectLeft->onStepSeason = [this](int d) { SelectSeasonLeft(d); };
    teamSelectLeft->onSubmit = [this] {
      if (GameEngineInput* in = GameEngineInput::Instance())
        if (teamSelectRight) in->SelectObject_(teamSelectRight->gameObject());
    };
  }
  if (teamSelectRight) {
    teamSelectRight->left = false;
    teamSelectRight->pager = scrollViewTeamsRight;
    teamSelectRight->onStepSeason = [this](int d) { SelectSeasonRight(d); };
    teamSelectRight->onSubmit = [this] {
      // While a team is missing Next cannot be used, so the selection stays on the right team.
      if (buttonNext && buttonNext->IsInteractable())
        if (GameEngineInput* in = GameEngineInput::Instance())
          in->SelectObject_(buttonNext->gameObject());
    };
  }
  // Down from a team goes on to Next, not into the competition list beside
  // it (the shoulder buttons change competition there).
  for (PanelTeamSelectJoystick* panel : {teamSelectLeft, teamSelectRight})
    if (panel && buttonNext) {
      panel->navigation = Selectable::Navigation::Explicit;
      panel->selectOnDown = buttonNext;
    }
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
}

// ---- Showing -------------------------------------------------------------------

void MenuGameModeQuickGame::OnMenuShow() {
  GameEngineMenu::OnMenuShow();
  leaving_ = false;
  PlayerProfile* pp = PlayerProfile::Instance();
  const GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  const bool party = mode && mode->partyMode;
  if (labelQuickGame) labelQuickGame->text = party ? "PARTY MODE" : "QUICK GAME";
  // Set before the first Key call, so that the two modes keep separate choices. With "PartyMode"
  // the keys are those which MenuGameModePartyMode reads its fixture from.
  storageKey = party ? "PartyMode" : "QuickGame";

  SetShown(teamSelectBackgroundLeft, true);
  SetShown(teamSelectBackgroundRight, true);
  // Nothing is carried over from the last showing; the choice comes from the store again, possibly
  // for the other mode.
  leftTeamSelected = rightTeamSelected = nullptr;
  leftSeasonSelected = rightSeasonSelected = nullptr;
  if (pp) {
    if (auto s = GameStore::GetString(Key("_LeftSeason")))
      leftSeasonSelected = pp->GetSeasonByName(*s);
    if (auto s = GameStore::GetString(Key("_RightSeason")))
      rightSeasonSelected = pp->GetSeasonByName(*s);
  }
  ClearSeasonNodes(true);
  ClearSeasonNodes(false);
  if (!pp) {
    Log::Warning("MenuGameModeQuickGame: no profile, nothing to choose from");
    // Both teams are null at this point, so this turns Next off.
    VerifySelection();
    return;
  }

  // A reference, so the profile's own list is sorted and stays in this order.
  std::vector<SeasonDefinition*>& seasons = pp->seasonDefinitions;
  std::stable_sort(seasons.begin(), seasons.end(),
                   [](const SeasonDefinition* a, const SeasonDefinition* b) {
                     // Null entries go to the end, and two nulls count as equal, which keeps the
                     // ordering valid for the sort.
                     if (!a || !b) return a && !b;
                     return SeasonManager::NameLess(a->seasonName, b->seasonName);
                   });
  auto first = std::find_if(seasons.begin(), seasons.end(), [](const SeasonDefinition* s) {
    return s && s->assetName == kSeasonFirst;
  });
  // Moves the one competition to the front and keeps the order of the others: A, B, F, C becomes
  // F, A, B, C.
  if (first != seasons.end()) std::rotate(seasons.begin(), first, first + 1);

  // A stored competition that is no longer offered counts as none.
  for (bool left : {true, false}) {
    SeasonDefinition*& chosen = left ? leftSeasonSelected : rightSeasonSelected;
    // Has to happen before the entries are made, because an empty choice is what lets the loop
    // below pick the first competition on offer.
    if (chosen && !chosen->isQuickGameEligible) chosen = nullptr;
  }
  for (SeasonDefinition* season : seasons) {
    if (!season || !season->isQuickGameEligible || !seasonNodeTemplate) continue;
    for (bool left : {true, false}) {
      GameObject* parent = left ? panelSeasonNodesLeft : panelSeasonNodesRight;
      if (!parent) continue;
      GameObject* copy = GameObject::Instantiate(seasonNodeTemplate, parent);
      // The side is part of the name, since each competition gets one entry on the left and one on
      // the right.
      copy->setName("season" + std::string(left ? "Left" : "Right") + season->assetName);
      copy->SetActive(true);
      auto* node = copy->GetComponent<PanelSeasonSmallPreviewNode>();
      if (!node) {
        Log::Error("MenuGameModeQuickGame: the competition template lacks its entry");
        Discard(copy);
        continue;
      }
      node->SetSeason(season);
      node->onPressed.push_back([this, left](PanelSeasonSmallPreviewNode* n) {
        if (left)
          OnLeftSeasonSelected(n);
        else
          OnRightSeasonSelected(n);
      });
      Side& side = SideOf(left);
      side.seasons.push_back(node);
      SeasonDefinition*& chosen = left ? leftSeasonSelected : rightSeasonSelected;
      // With no stored choice the first eligible competition is taken; otherwise the entry of the
      // stored one is picked when the loop reaches it. The inner test keeps the first matching
      // entry.
      if (!chosen || chosen == season) {
        chosen = season;
        if (!side.selectedNode) side.selectedNode = node;
      }
    }
  }
  for (bool left : {true, false}) {
    // Waits until all entries exist: marking goes through the whole list, and the team list is
    // built from the selected entry.
    MarkSelected(left);
    BuildTeamList(left);
  }
  // The sides start on different pages, so with the same competition on both the default is its
  // first team against its second. A stored team overrides this further down.
  if (scrollViewTeamsLeft) scrollViewTeamsLeft->ScrollTo(0, true);
  if (scrollViewTeamsRight) scrollViewTeamsRight->ScrollTo(1, true);
  for (bool left : {true, false}) ScrollSeasonList(left);

  // Stored teams: shown where the list holds them.
  for (bool left : {true, false}) {
    // A missing or negative number means that no team was stored, and the side keeps its starting
    // page. Update then reports the entry found there as the team.
    const int no = GameStore::GetInt(Key(left ? "_LeftTeam" : "_RightTeam"), -1);
    TeamDefinition* team = no >= 0 ? pp->GetTeamByUniqueId(no) : nullptr;
    if (!team) continue;
    (left ? leftTeamSelected : rightTeamSelected) = team;
    SnappingPager* pager = left ? scrollViewTeamsLeft : scrollViewTeamsRight;
    // The entry is found by the team's name, not by its number. If the list does not hold the
    // team, nothing is scrolled and reported stays null, so Update replaces the stored team with
    // the entry the pager rests on.
    for (PanelTeamNode* n : SideOf(left).teams)
      if (n->teamDefinition() && n->teamDefinition()->nameTeam == team->nameTeam) {
        if (pager) pager->ScrollToNode(n->gameObject(), true);
        // Noted as reported already, so that Update does not announce the restored team as a
        // change.
        SideOf(left).reported = n->gameObject();
        SetShown(left ? teamSelectBackgroundLeft : teamSelectBackgroundRight, false);
        break;
      }
  }
  VerifySelection();
}

void MenuGameModeQuickGame::OnMenuOpened() {
  GameEngineMenu::OnMenuOpened();
  // Next gets the selection only when both teams are already known, so a returning user can go
  // straight on.
  if (buttonNext && buttonNext->interactable)
    if (GameEngineInput* in = GameEngineInput::Instance())
      in->SelectObject_(buttonNext->gameObject());
}

// Empties one side completely. The pointers to the selected and the reported entry are cleared
// together with the entries, because the objects are destroyed at the end of the frame.
void MenuGameModeQuickGame::ClearSeasonNodes(bool left) {
  Side& side = SideOf(left);
  for (PanelSeasonSmallPreviewNode* n : side.seasons) Discard(n->gameObject());
  side.seasons.clear();
  side.selectedNode = nullptr;
  for (PanelTeamNode* n : side.teams) Discard(n->gameObject());
  side.teams.clear();
  side.reported = nullptr;
  // The pager is told last, when the old entries are hidden and no longer count as pages.
  if (SnappingPager* p = left ? scrollViewTeamsLeft : scrollViewTeamsRight) p->RebuildContent();
}

void MenuGameModeQuickGame::MarkSelected(bool left) {
  Side& side = SideOf(left);
  for (PanelSeasonSmallPreviewNode* n : side.seasons) n->SetSelected(n == side.selectedNode);
}

void MenuGameModeQuickGame::ScrollSeasonList(bool left) {
  GameObject* content = left ? panelSeasonNodesLeft : panelSeasonNodesRight;
  // New entries have no proper position until the layout has run, and EnsureVisible depends on it.
  if (content) UI::ApplyLayout(content);
  ScrollRect* list = left ? scrollViewSeasonsLeft : scrollViewSeasonsRight;
  PanelSeasonSmallPreviewNode* node = SideOf(left).selectedNode;
  if (list && node) list->EnsureVisible(node->GetComponent<RectTransform>());
}

// Replaces a side's team entries with those of its selected competition, or leaves the list empty
// when there is none. It does not touch the selected team; clearing or restoring that is up to the
// caller.
void MenuGameModeQuickGame::BuildTeamList(bool left) {
  Side& side = SideOf(left);
  for (PanelTeamNode* n : side.teams) Discard(n->gameObject());
  side.teams.clear();
  // The old entry is about to go. A null here also makes Update report the first entry the new
  // list rests on.
  side.reported = nullptr;
  GameObject* parent = left ? panelTeamNodesLeft : panelTeamNodesRight;
  SnappingPager* pager = left ? scrollViewTeamsLeft : scrollViewTeamsRight;
  PlayerProfile* pp = PlayerProfile::Instance();
  if (side.selectedNode && side.selectedNode->seasonDefinition() && parent && teamNodeTemplate) {
    SeasonDefinition& season = *side.selectedNode->seasonDefinition();
    // Sorts the competition's own team list in place, so both sides show the same order.
    SeasonManager::SortTeamsByName(season);
    for (TeamDefinition* team : season.teams) {
      if (!team) continue;
      GameObject* copy = GameObject::Instantiate(teamNodeTemplate, parent);
      copy->setName("team" + std::string(left ? "Left" : "Right") + std::to_string(team->no));
      copy->SetActive(true);
      auto* node = copy->GetComponent<PanelTeamNode>();
      if (!node) {
        Log::Error("MenuGameModeQuickGame: the team template lacks its entry");
        Discard(copy);
        // Each copy comes from the same template, so the rest would fail in the same way.
        break;
      }
      node->gameMode = pp ? pp->selectedGameModeDefinition : nullptr;
      node->season = nullptr;
      node->setTeamDefinition(team);
      node->HideTrophies(!left);
      side.teams.push_back(node);
    }
  }
  // Needed even when no entry was added, so that the pager lets go of the old pages.
  if (pager) pager->RebuildContent();
}

// ---- Choosing ------------------------------------------------------------------

void MenuGameModeQuickGame::OnLeftSeasonSelected(PanelSeasonSmallPreviewNode* seasonNode) {
  SeasonSelected(true, seasonNode);
}

void MenuGameModeQuickGame::OnRightSeasonSelected(PanelSeasonSmallPreviewNode* seasonNode) {
  SeasonSelected(false, seasonNode);
}

// Common path for both sides. The selected entry is set before MarkSelected and BuildTeamList,
// which both read it.
void MenuGameModeQuickGame::SeasonSelected(bool left, PanelSeasonSmallPreviewNode* node) {
  Click();
  if (!node || !node->seasonDefinition()) return;
  Side& side = SideOf(left);
  (left ? leftSeasonSelected : rightSeasonSelected) = node->seasonDefinition();
  side.selectedNode = node;
  MarkSelected(left);
  BuildTeamList(left);
  (left ? leftTeamSelected : rightTeamSelected) = nullptr;
  // With the team cleared the side shows its background again, and VerifySelection keeps Next off
  // until Update reports a team from the new list.
  SetShown(left ? teamSelectBackgroundLeft : teamSelectBackgroundRight, true);
  // Here both sides go to the first page, unlike the first showing, where the right side starts on
  // the second.
  if (SnappingPager* p = left ? scrollViewTeamsLeft : scrollViewTeamsRight) p->ScrollTo(0, false);
  VerifySelection();
}

void MenuGameModeQuickGame::OnLeftTeamChanged(int, GameObject* node) {
  TeamChanged(true, node);
}

void MenuGameModeQuickGame::OnRightTeamChanged(int, GameObject* node) {
  TeamChanged(false, node);
}

// An entry without a team, or no entry at all, clears the side's team and brings its background
// back.
void MenuGameModeQuickGame::TeamChanged(bool left, GameObject* node) {
  PanelTeamNode* entry = node ? node->GetComponent<PanelTeamNode>() : nullptr;
  TeamDefinition* team = entry ? entry->teamDefinition() : nullptr;
  (left ? leftTeamSelected : rightTeamSelected) = team;
  SetShown(left ? teamSelectBackgroundLeft : teamSelectBackgroundRight, team == nullptr);
  VerifySelection();
}

void MenuGameModeQuickGame::Update() {
  // A list that has come to rest on another entry names the side's team.
  for (bool left : {true, false}) {
    SnappingPager* pager = left ? scrollViewTeamsLeft : scrollViewTeamsRight;
    if (!pager || !pager->isActiveAndEnabled()) continue;
    const std::vector<PanelTeamNode*>& teams = SideOf(left).teams;
    for (int i = 0; i < static_cast<int>(teams.size()); ++i) {
      // Only the current page and its direct neighbours carry a logo: on page 5 these are entries
      // 4, 5 and 6. This runs before the checks below so that logos keep up while the list is
      // still moving.
      const bool near = std::abs(i - pager->currentPage()) <= 1;
      if (teams[i]->logoShown() != near) teams[i]->ShowLogo(near);
    }
    // While a list is dragged or still gliding, the entries it passes are not taken as a choice.
    if (pager->scroll && pager->scroll->dragging()) continue;
    if (!pager->settled()) continue;
    GameObject* entry = pager->currentEntry();
    Side& side = SideOf(left);
    // One report per resting place; without this the team would be set again on every frame.
    if (entry == side.reported) continue;
    side.reported = entry;
    if (left)
      OnLeftTeamChanged(pager->currentPage(), entry);
    else
      OnRightTeamChanged(pager->currentPage(), entry);
  }
}

void MenuGameModeQuickGame::VerifySelection() {
  // OnNextClicked tests the same condition itself, so the button state is not the only guard.
  if (buttonNext) buttonNext->interactable = leftTeamSelected && rightTeamSelected;
}

void MenuGameModeQuickGame::SelectSeasonLeft(int delta) {
  SelectSeason(true, delta);
}

void MenuGameModeQuickGame::SelectSeasonRight(int delta) {
  SelectSeason(false, delta);
}

// Moves the choice by delta entries and stops at the ends: on the last competition a step of 1
// does nothing. If the chosen one has no entry in the list, nothing happens either.
void MenuGameModeQuickGame::SelectSeason(bool left, int delta) {
  const SeasonDefinition* chosen = left ? leftSeasonSelected : rightSeasonSelected;
  const std::vector<PanelSeasonSmallPreviewNode*>& nodes = SideOf(left).seasons;
  int at = -1;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (chosen && nodes[i]->seasonDefinition() &&
        nodes[i]->seasonDefinition()->assetName == chosen->assetName)
      at = i;
  if (at < 0) return;
  const int to = at + delta;
  if (to < 0 || to >= static_cast<int>(nodes.size())) return;
  PanelSeasonSmallPreviewNode* node = nodes[to];
  // The entry is pressed as a user would press it, so the change runs through its own handlers and
  // not through a second path.
  if (node->button)
    node->button->OnSubmit();
  else
    node->Press();
  // Has to come after the press, since it scrolls to the selected entry and the press is what
  // changes that.
  ScrollSeasonList(left);
}

// ---- Leaving -------------------------------------------------------------------

void MenuGameModeQuickGame::SaveSelection() {
  // Competitions are stored by seasonName and teams by number, which is how OnMenuShow looks them
  // up again. A side without a team is stored as -1.
  GameStore::SetString(Key("_LeftSeason"),
                       leftSeasonSelected ? leftSeasonSelected->seasonName : "");
  GameStore::SetString(Key("_RightSeason"),
                       rightSeasonSelected ? rightSeasonSelected->seasonName : "");
  GameStore::SetInt(Key("_LeftTeam"), leftTeamSelected ? leftTeamSelected->no : -1);
  GameStore::SetInt(Key("_RightTeam"), rightTeamSelected ? rightTeamSelected->no : -1);
}

void MenuGameModeQuickGame::OnNextClicked() {
  Click();
  // A second press during the delay is ignored, otherwise the settings would be opened twice.
  if (leaving_ || !leftTeamSelected || !rightTeamSelected) return;
  leaving_ = true;
  if (PlayerProfile* pp = PlayerProfile::Instance()) {
    // The same hand-over that party mode makes before a match: team 1 is the left side, and the
    // name of this menu is kept as the one to return to.
    pp->selectedTeam1 = leftTeamSelected;
    pp->selectedTeam2 = rightTeamSelected;
    pp->demo = false;
    pp->returnToMenuAfterGame = gameObject()->name();
    pp->homeMatch = true;
  }
  SaveSelection();
  // Blocks the menu's own elements during the delay. The cancel key does not depend on them, which
  // is why OnBackClicked tests leaving_ as well.
  if (_canvasGroup) _canvasGroup->interactable = false;
  if (LoadingScreen) {
    LoadingScreen->SetActive(true);
    // The last sibling is drawn on top, so the overlay covers the rest.
    LoadingScreen->SetAsLastSibling();
  }
  // Real time: the overlay animates meanwhile.
  InvokeRealtime([this] { OpenGameSettings(); }, OverlayDelay());
}

void MenuGameModeQuickGame::OpenGameSettings() {
  // Cleared whichever way this ends, so that Next and back work again if the menu stays open.
  leaving_ = false;
  if (menuManager && menuGameSettings) {
    menuManager->ShowMenu(menuGameSettings, true, -1);
  } else {
    Log::Warning("MenuGameModeQuickGame: no game settings menu to go to");
    // Without a menu to go to the user remains here, and the elements blocked by OnNextClicked
    // must respond again.
    if (_canvasGroup) _canvasGroup->interactable = true;
  }
  if (LoadingScreen) LoadingScreen->SetActive(false);
}

void MenuGameModeQuickGame::OnBackClicked() {
  // Once Next has been accepted the move to the settings is under way, and going back would
  // compete with it.
  if (leaving_) return;
  // A half-finished choice is stored too, so a side already chosen is there again next time.
  SaveSelection();
  Click();
  if (!menuManager) return;
  if (menuGameModeSelect)
    menuManager->ShowMenu(menuGameModeSelect, true, -1);
  else
    menuManager->BackMenu();
}

void MenuGameModeQuickGame::OnOptionsClicked() {
  Click();
}
