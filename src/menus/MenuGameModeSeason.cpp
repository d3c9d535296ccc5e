/*
 * Lets the player pick a competition and a team, start or continue that competition, and follow
 * its next match, table and knockout tree. Awake binds the widgets by name; each showing refills
 * the competition pager, whose current page sets selectedSeason and leads to RebuildSeason. That
 * method shows the team pager for a competition not yet running, or the info pages for a running
 * one, where BuildSeasonInfo writes the player's team, the opponent and the home flag into the
 * shared PlayerProfile. Next, Reset and Simulate change the season's state, persist it and, unless
 * a match starts, rebuild the pages from it. VerifySelection decides whether Next can be pressed.
 */
#include "menus/MenuGameModeSeason.h"

// Sections: creation and lookups; the competition and team pagers;
// RebuildSeason and its faces; next match, table and tree; start, reset and
// simulate.
#include <algorithm>

#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/Dialog.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "menus/PanelKnockoutNode.h"
#include "menus/PanelRoundTableEntry.h"
#include "menus/PanelSeasonNode.h"
#include "menus/PanelSeasonTeamNode.h"
#include "menus/SeasonPictures.h"
#include "menus/SeasonTexts.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
constexpr const char* kSeasonNodeLayout = "PanelSeasonNode";
constexpr const char* kTeamNodeLayout = "PanelSeasonTeamNode";
constexpr const char* kTableRowLayout = "PanelRoundTableEntry";
// Height of the rows that carry a group's heading in the table; team rows keep the height of their
// layout.
constexpr float kGroupRowHeight = 30.0f;

void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

// A null label is skipped, so callers can pass looked-up widgets without checking each one.
void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// For components: switches the whole game object that holds the component. A GameObject pointer
// still goes to the plain overload above, since a non-template function wins an equal match.
template <class T>
void Show(T* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void Select(Selectable* s) {
  if (!s) return;
  if (EventSystem* events = EventSystem::current()) events->SetSelected(s);
}

// The manager is fetched afresh at each use and may be null, so callers check it or rely on a
// caller that has.
SeasonManager* Seasons() {
  return SeasonManager::Instance();
}
}  // namespace

// ---- Creation and lookups ----

void MenuGameModeSeason::Awake() {
  Menu::Awake();
  instance = this;
  location = "MenuGameModeSeason";
  auto pager = [this](const char* name) { return Element<SnappingPager>(name); };
  scrollViewSeasons = pager("scrollViewSeasons");
  scrollViewTeams = pager("scrollViewTeams");
  scrollViewSeasonInfo = pager("scrollViewSeasonInfo");
  buttonNext = Element<Button>("buttonNext");
  buttonLabelNext = Element<Text>("buttonLabelNext");
  labelTitle = Element<Text>("labelTitle");
  labelTeamOrStatsBig = Element<Text>("labelTeamOrStatsBig");
  labelTeamOrStatsSmall = Element<Text>("labelTeamOrStatsSmall");
  panelTeamSelect = Element("panelTeamSelect");
  panelSeasonInfo = Element("panelSeasonInfo");
  pabelSeasonStat = Element("pabelSeasonStat");
  pabelRoundTable = Element("pabelRoundTable");
  panelKnockOut = Element("panelKnockOut");
  panelSeasonOptions = Element("panelSeasonOptions");
  panelSeasonComplete = Element("panelSeasonComplete");
  labelSeasonInfoStat = Element<Text>("labelSeasonInfoStat");
  labelSeasonInfoTeamLeftName = Element<Text>("labelSeasonInfoTeamLeftName");
  labelSeasonInfoTeamRightName = Element<Text>("labelSeasonInfoTeamRightName");
  labelSeasonInfoTeamLeftStat = Element<Text>("labelSeasonInfoTeamLeftStat");
  labelSeasonInfoTeamRightStat = Element<Text>("labelSeasonInfoTeamRightStat");
  imageSeasonInfoTeamLeftLogo = Element<Image>("imageSeasonInfoTeamLeftLogo");
  imageSeasonInfoTeamRightLogo = Element<Image>("imageSeasonInfoTeamRightLogo");
  labelSeasonCompleteResult = Element<Text>("labelSeasonCompleteResult");
  imageSeasonCompleteTrophy = Element<Image>("imageSeasonCompleteTrophy");
  imageSeasonCompleteTeamLogo = Element<Image>("imageSeasonCompleteTeamLogo");
  labelSeasonCompleteTeamName = Element<Text>("labelSeasonCompleteTeamName");
  panelRoundTableContent = Element("panelRoundTableContent");
  panelKnockoutNodeFinalLogo = Element<Image>("panelKnockoutNodeFinalLogo");
  buttonReset = Element<Button>("buttonReset");
  // The order draw, win, loss is the index handed to Simulate and must match kOutcomes there.
  simulateButtons = {Element<Button>("buttonSimulateDraw"), Element<Button>("buttonSimulateWin"),
                     Element<Button>("buttonSimulateLoss")};

  // While rebuilding_ is set, page changes caused by refilling a pager are ignored; otherwise each
  // would start another rebuild from a half-filled list. The rebuild reports its final page
  // itself.
  if (scrollViewSeasons)
    scrollViewSeasons->onPageChanged.push_back([this](int i, GameObject* p) {
      if (!rebuilding_) OnSeasonSelected(i, p);
    });
  if (scrollViewTeams)
    scrollViewTeams->onPageChanged.push_back([this](int i, GameObject* p) {
      if (!rebuilding_) OnTeamSelected(i, p);
    });
  // This pager needs no such guard, because its handler just notes the page index and rebuilds
  // nothing.
  if (scrollViewSeasonInfo)
    scrollViewSeasonInfo->onPageChanged.push_back(
        [this](int i, GameObject* p) { OnSeasonInfoPanelSelected(i, p); });
  // A button the layout lacks is passed over, and its action is then simply not offered.
  auto bind = [this](const char* name, std::function<void()> f) {
    if (Button* b = Element<Button>(name)) b->onClick.push_back(std::move(f));
  };
  bind("buttonNext", [this] { OnNextClicked(); });
  bind("buttonBack", [this] { OnBackClicked(); });
  bind("buttonReset", [this] { OnResetSeason(); });
  for (int i = 0; i < 3; ++i)
    if (simulateButtons[i]) simulateButtons[i]->onClick.push_back([this, i] { Simulate(i); });
  // The arrows beside each pager turn its pages (mouse, and focus for keys and pads).
  for (auto [name, p] :
       {std::pair{"Seasons", scrollViewSeasons}, std::pair{"Teams", scrollViewTeams},
        std::pair{"Info", scrollViewSeasonInfo}}) {
    // A plain copy, because a lambda cannot capture a structured binding before C++20. The pointer
    // is taken now, so the pagers must have been looked up earlier in Awake.
    SnappingPager* pg = p;
    bind((std::string("button") + name + "Prev").c_str(), [pg] {
      Click();
      if (pg) pg->Previous();
    });
    bind((std::string("button") + name + "Next").c_str(), [pg] {
      Click();
      if (pg) pg->Next();
    });
  }
  // The options page's controls lead to each other: by position alone the
  // buttons at the page's edge would jump to the menu's Next button.
  Button* prev = Element<Button>("buttonInfoPrev");
  Button* next = Element<Button>("buttonInfoNext");
  Button* row[3] = {simulateButtons[1], simulateButtons[0], simulateButtons[2]};  // win, draw, loss
  // The links are set only if all four buttons exist; otherwise the default navigation stays. For
  // example, left of Win is the page's Prev arrow, right of it is Draw, and right of Loss is the
  // Next arrow.
  if (row[0] && row[1] && row[2] && buttonReset) {
    for (int i = 0; i < 3; ++i) {
      row[i]->navigation = Selectable::Navigation::Explicit;
      row[i]->selectOnLeft = i > 0 ? row[i - 1] : prev;
      row[i]->selectOnRight = i < 2 ? row[i + 1] : next;
      row[i]->selectOnDown = buttonReset;
    }
    buttonReset->navigation = Selectable::Navigation::Explicit;
    // Up from Reset returns to row[1], the Draw button in the middle of the row, whichever button
    // the focus came from.
    buttonReset->selectOnUp = row[1];
    buttonReset->selectOnDown = buttonNext;
    buttonReset->selectOnLeft = prev;
    buttonReset->selectOnRight = next;
  }
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] {
    // A dialog over the menu takes the key itself.
    if (!IsCovered()) OnBackClicked();
  });
}

void MenuGameModeSeason::OnDestroy() {
  // Cleared only if it still points here, so a newer menu that has taken over the pointer keeps
  // it.
  if (instance == this) instance = nullptr;
  Menu::OnDestroy();
}

void MenuGameModeSeason::OnMenuShow() {
  Menu::OnMenuShow();
  PlayerProfile* pp = PlayerProfile::Instance();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  SetText(labelTitle, mode ? SeasonTexts::Upper(mode->seasonsMenuTitle) : std::string());
  // Refilled on every showing, so the pages reflect a match played or a mode chosen since the last
  // one.
  RebuildSeasonPager();
  // The rebuild returns early without a profile or pager; this call sets the state of Next in that
  // case too.
  VerifySelection();
}

void MenuGameModeSeason::OnMenuOpened() {
  Menu::OnMenuOpened();
  // A disabled Next gets no focus, so the selection stays where the base class left it.
  if (buttonNext && buttonNext->IsInteractable()) Select(buttonNext);
}

void MenuGameModeSeason::OnBackClicked() {
  Click();
  MenuManager* m = MenuManager::Get();
  // The assigned menu wins over the one the player came from; with neither, Back does nothing but
  // click.
  GameEngineMenu* to = menuGameModeSelect ? menuGameModeSelect : previousMenu;
  if (m && to) m->ShowMenu(to, true, -1);
}

void MenuGameModeSeason::OnOptionsClicked() {
  Click();
}

void MenuGameModeSeason::ClearChildren(GameObject* content) {
  if (!content) return;
  // A copy, so the loop stays valid even if destroying a child alters the parent's own list.
  const std::vector<GameObject*> old = content->children();
  for (GameObject* c : old) {
    // Inactive at once, so the pager and the layout forget it this frame.
    c->SetActive(false);
    GameObject::Destroy(c);
  }
}

// ---- The competition and team pagers ----

void MenuGameModeSeason::RebuildSeasonPager() {
  PlayerProfile* pp = PlayerProfile::Instance();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  if (!pp || !scrollViewSeasons) return;
  GameObject* content = Element("scrollViewSeasonsContent");
  // From here until the flag is cleared, page changes from both the competition and team pagers
  // are ignored.
  rebuilding_ = true;
  std::stable_sort(pp->seasonDefinitions.begin(), pp->seasonDefinitions.end(),
                   [](const SeasonDefinition* a, const SeasonDefinition* b) {
                     return SeasonManager::NameLess(a->seasonName, b->seasonName);
                   });
  ClearChildren(content);
  const std::optional<std::string> last =
      mode ? pp->GetLastPlayedSeason(*mode) : std::optional<std::string>();
  int page = 0, count = 0;
  for (SeasonDefinition* s : pp->seasonDefinitions) {
    if (!s) continue;
    // Without a filter list every competition of the profile is offered; with one, only those it
    // holds, compared by pointer.
    if (mode && mode->filterSeasons &&
        std::find(mode->filterSeasons->begin(), mode->filterSeasons->end(), s) ==
            mode->filterSeasons->end())
      continue;
    GameObject* node = content ? MenuLayouts::Build(kSeasonNodeLayout, content) : nullptr;
    auto* panel = node ? node->GetComponent<PanelSeasonNode>() : nullptr;
    // Stops the filling but not the method: the pages built so far are still laid out, and
    // rebuilding_ is still cleared below.
    if (!panel) {
      Log::Error("MenuGameModeSeason: the competition node cannot be built");
      break;
    }
    panel->SetSeason(s);
    // The page counts the nodes shown, not the places in seasonDefinitions. With A, B and C, where
    // the filter drops B, a last played C gives page 1. With no match the first page is used.
    if (last && *last == s->seasonName) page = count;
    ++count;
  }
  // The pager has to take in the new pages before it can scroll to one of them.
  scrollViewSeasons->RebuildContent();
  scrollViewSeasons->ScrollTo(page, true);
  // Cleared before the handler runs, because OnSeasonSelected may reach RebuildTeamPager, which
  // sets and clears the same flag. The handler is then called by hand, once, since the pager's own
  // reports were ignored.
  rebuilding_ = false;
  OnSeasonSelected(scrollViewSeasons->currentPage(), scrollViewSeasons->currentEntry());
}

// A null page or one without a PanelSeasonNode clears the selection, and RebuildSeason then shows
// the face of a competition that is not running.
void MenuGameModeSeason::OnSeasonSelected(int, GameObject* page) {
  selectedSeasonNode = page ? page->GetComponent<PanelSeasonNode>() : nullptr;
  selectedSeason = selectedSeasonNode ? selectedSeasonNode->seasonDefinition : nullptr;
  RebuildSeason();
}

// Only notes the choice and updates Next; the team is stored when Next is pressed.
void MenuGameModeSeason::OnTeamSelected(int, GameObject* page) {
  selectedTeamNode = page ? page->GetComponent<PanelSeasonTeamNode>() : nullptr;
  selectedTeam = selectedTeamNode ? selectedTeamNode->teamDefinition : nullptr;
  VerifySelection();
}

void MenuGameModeSeason::RebuildTeamPager() {
  GameObject* content = Element("scrollViewTeamsContent");
  // Mutes the pager as in RebuildSeasonPager. Without a selected competition the old pages are
  // still cleared, so no teams of the previous one stay behind.
  rebuilding_ = true;
  ClearChildren(content);
  if (selectedSeason && content) {
    // BuildSeasonInfo finds the stored team by its no, not its position, so the order chosen here
    // does not affect it.
    SeasonManager::SortTeamsByName(*selectedSeason);
    for (TeamDefinition* t : selectedSeason->teams) {
      GameObject* node = MenuLayouts::Build(kTeamNodeLayout, content);
      auto* panel = node ? node->GetComponent<PanelSeasonTeamNode>() : nullptr;
      if (!panel) {
        Log::Error("MenuGameModeSeason: the team node cannot be built");
        break;
      }
      panel->Set(*selectedSeason, t);
    }
  }
  if (scrollViewTeams) {
    scrollViewTeams->RebuildContent();
    scrollViewTeams->ScrollTo(0, true);
  }
  rebuilding_ = false;
  if (scrollViewTeams)
    OnTeamSelected(scrollViewTeams->currentPage(), scrollViewTeams->currentEntry());
}

// ---- RebuildSeason and its faces ----

void MenuGameModeSeason::RebuildSeason() {
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  // A missing profile, manager or selection counts as not running. Past the early return below all
  // three are therefore set, which the rest of this method and ShowCompletion rely on.
  const bool running = pp && sm && selectedSeason && pp->IsSeasonRunning(*selectedSeason);
  if (!running) {
    SetText(buttonLabelNext, "START SEASON");
    Show(panelTeamSelect, true);
    Show(panelSeasonInfo, false);
    Show(panelSeasonOptions, false);
    Show(panelSeasonComplete, false);
    SetText(labelTeamOrStatsBig, "TEAM");
    SetText(labelTeamOrStatsSmall, "SELECT");
    RebuildTeamPager();
    // RebuildTeamPager already verifies through OnTeamSelected, but only if the team pager exists;
    // this covers the other case.
    VerifySelection();
    return;
  }
  Show(panelSeasonInfo, true);
  Show(panelTeamSelect, false);
  // The table and tree pages appear only for competitions that have that phase. This must precede
  // RebuildContent, as the active pages determine the page numbers used below.
  Show(pabelRoundTable, sm->hasSeasonGotRoundRobin(*selectedSeason));
  Show(panelKnockOut, sm->hasSeasonGotKOphase(*selectedSeason));
  Show(panelSeasonOptions, true);
  SetText(labelTeamOrStatsBig, "ACTIVE SEASON");
  SetText(labelTeamOrStatsSmall, "");
  // Sets pp->selectedTeam1 and selectedTeam2, which the knockout test and VerifySelection below
  // read, so it has to run before them.
  BuildSeasonInfo();
  if (scrollViewSeasonInfo) scrollViewSeasonInfo->RebuildContent();
  const bool finished = sm->isSeasonFinished(*selectedSeason);
  // A finished competition has no round left to simulate; Reset is not touched and stays usable.
  for (Button* b : simulateButtons)
    if (b) b->interactable = !finished;
  if (finished) {
    ShowCompletion();
    if (scrollViewSeasonInfo) scrollViewSeasonInfo->ScrollTo(0, true);
  } else {
    Show(panelSeasonComplete, false);
    Show(pabelSeasonStat, true);
    SetText(buttonLabelNext, "CONTINUE");
    // Page 0 is the next match and page 1 the table. In the knockout phase the tree is wanted
    // instead: page 2 when a table comes before it, page 1 in a pure knockout competition, whose
    // table page is hidden.
    int page = 1;
    if (sm->isKOPhase(*selectedSeason, pp->selectedTeam1))
      page = sm->hasSeasonGotRoundRobin(*selectedSeason) ? 2 : 1;
    if (scrollViewSeasonInfo) scrollViewSeasonInfo->ScrollTo(page, true);
  }
  VerifySelection();
}

// Expects a selected competition and a manager without checking them; RebuildSeason calls it only
// once both are known to exist.
void MenuGameModeSeason::ShowCompletion() {
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  Show(panelSeasonComplete, true);
  Show(pabelSeasonStat, false);
  SetText(buttonLabelNext, "FINISHED");
  std::string text;
  const int32_t result = sm->GetSeasonResult(*selectedSeason, text);
  SetText(labelSeasonCompleteResult, text);
  if (selectedSeasonNode) selectedSeasonNode->Refresh();
  TeamDefinition* team = pp ? pp->selectedTeam1 : nullptr;
  if (imageSeasonCompleteTeamLogo)
    imageSeasonCompleteTeamLogo->sprite = SeasonPictures::TeamLogo(team);
  SetText(labelSeasonCompleteTeamName, team ? team->nameTeam : std::string());
  // Places 1 to 3 earn a trophy. In an isEM competition the team must also have qualified for the
  // knockout phase, so a result of 2 without qualification shows none.
  const bool trophy = result >= 1 && result <= 3 &&
                      !(selectedSeason->isEM() && !sm->qualifiedForKOphase(*selectedSeason));
  if (imageSeasonCompleteTrophy) {
    Show(imageSeasonCompleteTrophy, trophy);
    if (trophy) imageSeasonCompleteTrophy->sprite = SeasonPictures::TrophyIcon(result);
  }
}

void MenuGameModeSeason::VerifySelection() {
  SeasonManager* sm = Seasons();
  PlayerProfile* pp = PlayerProfile::Instance();
  // An opponent is asked for only in a running competition. Before the start, pp->selectedTeam2
  // may still hold the opponent from another competition's info pages and says nothing about this
  // one.
  bool ok = selectedSeason && selectedTeam && sm && !sm->isSeasonFinished(*selectedSeason);
  // A running competition needs an opponent to play; without one only the reset is left.
  if (ok && pp && pp->IsSeasonRunning(*selectedSeason) && !pp->selectedTeam2) ok = false;
  if (buttonNext) buttonNext->interactable = ok;
}

// ---- Next match, table and tree ----

void MenuGameModeSeason::BuildSeasonInfo() {
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  if (!pp || !sm || !selectedSeason) return;
  // The team stored for this competition and mode replaces the pager's choice. If no team carries
  // the stored number, selectedTeam stays as it was.
  if (mode) {
    const int32_t no = pp->GetSeasonTeam(*selectedSeason, *mode);
    TeamDefinition* stored = nullptr;
    for (TeamDefinition* t : selectedSeason->teams)
      if (t && t->no == no) stored = t;
    if (stored) selectedTeam = stored;
  }
  // These three profile values are the pairing that VerifySelection, Simulate and the match start
  // work with. getOpponent also reports the side through home, which stays true when there is no
  // team to ask for.
  pp->selectedTeam1 = selectedTeam;
  bool home = true;
  pp->selectedTeam2 = selectedTeam ? sm->getOpponent(*selectedSeason, selectedTeam, home) : nullptr;
  pp->homeMatch = home;
  // Both read pp->selectedTeam1, so they follow its assignment. They come before the finished
  // check so that a completed competition still shows its table and tree, while the next match is
  // left out.
  BuildRoundTable();
  BuildKnockout();
  if (sm->isSeasonFinished(*selectedSeason)) return;
  TeamDefinition* left = pp->selectedTeam1;
  TeamDefinition* right = pp->selectedTeam2;
  if (imageSeasonInfoTeamLeftLogo)
    imageSeasonInfoTeamLeftLogo->sprite = SeasonPictures::TeamLogo(left);
  if (imageSeasonInfoTeamRightLogo)
    imageSeasonInfoTeamRightLogo->sprite = SeasonPictures::TeamLogo(right);
  SetText(labelSeasonInfoTeamLeftName, left ? left->nameTeam : std::string());
  SetText(labelSeasonInfoTeamRightName, right ? right->nameTeam : std::string("-"));
  // Rank and points belong to the table phase, so both labels are hidden during knockout rounds.
  if (sm->isKOPhase(*selectedSeason, left)) {
    SetText(labelSeasonInfoStat, "Knock Out Phase");
    Show(labelSeasonInfoTeamLeftStat, false);
    Show(labelSeasonInfoTeamRightStat, false);
    return;
  }
  using K = SeasonManager::StorageKey;
  SetText(labelSeasonInfoStat,
          SeasonTexts::RoundText(SeasonManager::loadSeasonValue(*selectedSeason, K::SeasonRound),
                                 selectedSeason->rounds));
  // Shows the label again, as an earlier build in the knockout phase may have hidden it. A missing
  // team leaves it visible but blank.
  auto stat = [&](Text* label, TeamDefinition* t) {
    Show(label, true);
    if (!t) return SetText(label, "");
    SetText(label,
            SeasonTexts::RankText(
                SeasonManager::loadSeasonTeamValue(*selectedSeason, *t, K::SeasonRankCurrent),
                SeasonManager::loadSeasonTeamValue(*selectedSeason, *t, K::SeasonPoints)));
  };
  stat(labelSeasonInfoTeamLeftStat, left);
  stat(labelSeasonInfoTeamRightStat, right);
}

void MenuGameModeSeason::BuildRoundTable() {
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  if (!pp || !sm || !selectedSeason || !panelRoundTableContent) return;
  // Cleared before the round robin check, so rows of a competition shown earlier do not remain
  // when this one has no table.
  ClearChildren(panelRoundTableContent);
  if (!sm->hasSeasonGotRoundRobin(*selectedSeason)) return;
  const bool em = selectedSeason->isEM();
  int32_t myGroup = 0;
  const std::vector<TeamDefinition*> table =
      em ? sm->sortSeasonEM(*selectedSeason, pp->selectedTeam1, myGroup)
         : sm->sortSeason(*selectedSeason, pp->selectedTeam1);
  const int32_t r =
      SeasonManager::loadSeasonValue(*selectedSeason, SeasonManager::StorageKey::SeasonRound);
  const bool ko = sm->isKOPhase(*selectedSeason, pp->selectedTeam1);
  // At least 1, because it is used as a divisor below and a definition without groups could give
  // 0.
  const int32_t perGroup = std::max(1, selectedSeason->groupPhase.teamsPerGroup);
  // Adds one row at the end of the table. After a failed build it returns null and the callers
  // stop filling, as the next row would come from the same layout.
  auto row = [this]() -> PanelRoundTableEntry* {
    GameObject* o = MenuLayouts::Build(kTableRowLayout, panelRoundTableContent);
    auto* e = o ? o->GetComponent<PanelRoundTableEntry>() : nullptr;
    if (!e) Log::Error("MenuGameModeSeason: the table row cannot be built");
    return e;
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    TeamDefinition* t = table[i];
    if (!t) continue;
    int32_t place = static_cast<int32_t>(i) + 1;
    if (em) {
      // The EM list holds the groups one after another. With 4 teams per group, i = 4 opens the
      // group with index 1 and gets place 1, and i = 6 gets place 3.
      if (i % static_cast<std::size_t>(perGroup) == 0) {
        PanelRoundTableEntry* h = row();
        if (!h) return;
        SetText(h->labelTeam, SeasonTexts::GroupHeader(static_cast<int32_t>(i) / perGroup));
        // The heading reuses the layout of a team row, so its number cells are emptied and its
        // pictures hidden.
        for (Text* c : {h->labelGames, h->labelWin, h->labelDraw, h->labelLoss, h->labelPoints})
          SetText(c, "");
        Show(h->imageLogo, false);
        Show(h->imageRank, false);
        Show(h->panelHighlight, false);
        if (auto* rt = h->GetComponent<RectTransform>()) rt->sizeDelta.y = kGroupRowHeight;
      }
      place = static_cast<int32_t>(i % static_cast<std::size_t>(perGroup)) + 1;
    }
    PanelRoundTableEntry* e = row();
    if (!e) return;
    if (e->imageLogo) e->imageLogo->sprite = SeasonPictures::TeamLogo(t);
    SetText(e->labelTeam, SeasonTexts::TablePlace(place, t->nameTeam));
    SetText(e->labelGames, std::to_string(t->games));
    SetText(e->labelWin, std::to_string(t->won));
    SetText(e->labelDraw, std::to_string(t->draws));
    SetText(e->labelLoss, std::to_string(t->lost));
    SetText(e->labelPoints, std::to_string(t->points));
    if (e->imageRank) {
      // Arrows appear only once the stored round exceeds 2: a rankRelative of 1 shows nothing in
      // round 2 but a green up arrow in round 3. Zero shows no arrow in any round.
      const bool up = r > 2 && t->rankRelative > 0, down = r > 2 && t->rankRelative < 0;
      Show(e->imageRank, up || down);
      if (up || down) {
        e->imageRank->sprite = SeasonPictures::RankArrow(up);
        e->imageRank->color = up ? glm::vec4{0, 1, 0, 1} : glm::vec4{1, 0, 0, 1};
      }
    }
    if (e->panelHighlight) {
      glm::vec4 c{0.0f};
      bool on = false;
      // The player's own row is tested first. The opponent is marked only outside the knockout
      // phase, since the pairing then no longer comes from the table.
      if (SeasonManager::SameTeam(t, selectedTeam)) {
        c = kHighlightUser;
        on = true;
      } else if (!ko && SeasonManager::SameTeam(t, pp->selectedTeam2)) {
        c = kHighlightOpponent;
        on = true;
      }
      Show(e->panelHighlight, on);
      e->panelHighlight->color = c;
    }
  }
}

void MenuGameModeSeason::BuildKnockout() {
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  if (!pp || !sm || !selectedSeason || !panelKnockOut) return;
  // Before the knockout phase no pairings are loaded, so the nodes are drawn without teams.
  const bool k = sm->isKOPhase(*selectedSeason, pp->selectedTeam1);
  // Nodes are found by names such as PanelKnockoutNode.3.0. Grid places without a node are
  // skipped, so the layout need not fill all 28.
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 4; ++y) {
      const std::string name = "PanelKnockoutNode." + std::to_string(x) + "." + std::to_string(y);
      GameObject* o = panelKnockOut->FindDescendant(name);
      auto* node = o ? o->GetComponent<PanelKnockoutNode>() : nullptr;
      if (!node) continue;
      TeamDefinition *t1 = nullptr, *t2 = nullptr;
      int32_t w1 = 0, w2 = 0;
      std::string results;
      if (k) {
        sm->loadSeasonKO(*selectedSeason, x, y, t1, t2, w1, w2);
        results = sm->loadSeasonKOscores(*selectedSeason, x, y);
      }
      // Unlike the table rows, these nodes are reused from build to build, so everything is hidden
      // first; side then shows only the teams that are known.
      Show(node->logoTeamLeft, false);
      Show(node->logoTeamRight, false);
      Show(node->labelTeamLeft, false);
      Show(node->labelTeamRight, false);
      auto side = [](Image* logo, Text* label, TeamDefinition* t) {
        if (!t) return;
        Show(logo, true);
        Show(label, true);
        if (logo) logo->sprite = SeasonPictures::TeamLogo(t);
        SetText(label, t->nameShort);
      };
      side(node->logoTeamLeft, node->labelTeamLeft, t1);
      side(node->logoTeamRight, node->labelTeamRight, t2);
      const bool empty = !t1 && !t2;
      SetText(node->labelScore,
              SeasonTexts::KnockoutScore(empty, w1, w2, selectedSeason->KoBestof, results));
      if (node->background) {
        // The player's node comes before the other colours. A node with just one known team is not
        // empty and is drawn white.
        if (SeasonManager::SameTeam(t1, selectedTeam) || SeasonManager::SameTeam(t2, selectedTeam))
          node->background->color = kNodeUser;
        else if (empty)
          node->background->color = kNodeEmpty;
        else
          node->background->color = glm::vec4{1.0f};
      }
    }
  }
  if (panelKnockoutNodeFinalLogo) {
    TexturePtr logo = SeasonPictures::SeasonLogo(selectedSeason);
    panelKnockoutNodeFinalLogo->sprite = logo;
    Show(panelKnockoutNodeFinalLogo, logo != nullptr);
  }
}

void MenuGameModeSeason::OnSeasonInfoPanelSelected(int index, GameObject*) {
  infoPage_ = index;
}

void MenuGameModeSeason::OnSeasonInfoSubmit() {
  // Passes a submit on the pager to Reset, but only while the options page is current; on other
  // pages it does nothing.
  if (scrollViewSeasonInfo && panelSeasonOptions &&
      scrollViewSeasonInfo->currentEntry() == panelSeasonOptions && buttonReset)
    buttonReset->OnSubmit();
}

void MenuGameModeSeason::FocusInfoPager() {
  // The pager's arrows hold the focus for it (its scroll commands follow the focus).
  if (panelSeasonInfo && panelSeasonInfo->activeInHierarchy()) {
    // Call this after RebuildSeason, which decides the visible panel. After a reset the info panel
    // is hidden, so the focus goes to the team pager's arrow instead.
    if (Button* b = Element<Button>("buttonInfoNext")) return Select(b);
  }
  if (Button* b = Element<Button>("buttonTeamsNext")) Select(b);
}

// ---- Start, reset and simulate ----

void MenuGameModeSeason::OnNextClicked() {
  Click();
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  if (!pp || !sm || !selectedSeason || !selectedTeam || !mode) return;
  if (sm->isSeasonFinished(*selectedSeason)) return;
  // Read before the flag is set below, because it separates the two uses of Next: the first press
  // starts the competition, later ones play its next match.
  const bool wasRunning = pp->IsSeasonRunning(*selectedSeason);
  pp->SetSeasonRunning(*selectedSeason, true);
  pp->SetLastPlayedSeason(*selectedSeason, *mode);
  pp->SetSeasonTeam(*selectedSeason, *mode, *selectedTeam);
  // Saved on both paths and before any match begins, so the started competition and its team are
  // already stored by then.
  sm->persist();
  if (wasRunning) {
    if (!pp->selectedTeam2) {
      Log::Warning("MenuGameModeSeason: no opponent to play in " + selectedSeason->seasonName);
      return;
    }
    pp->selectedTeam1 = selectedTeam;
    pp->demo = false;
    // Kept by name, so this menu can be found again after the match.
    pp->returnToMenuAfterGame = gameObject()->name();
    mode->seasonDefinition = selectedSeason;
    StartSeasonMatch();
    return;
  }
  Log::Info("MenuGameModeSeason: started " + selectedSeason->seasonName + " with " +
            selectedTeam->nameTeam);
  RebuildSeason();
  // RebuildSeason has just scrolled to the table or tree; a fresh start goes to the next match
  // instead.
  if (scrollViewSeasonInfo) scrollViewSeasonInfo->ScrollTo(0, true);
  FocusInfoPager();
}

void MenuGameModeSeason::StartSeasonMatch() {
  MenuManager* m = MenuManager::Get();
  if (!m) return;
  // Looked up by name on first use and then kept, unless the menu was assigned beforehand.
  if (!menuGameSettings && m->gameObject())
    if (GameObject* o = m->gameObject()->FindDescendant(menuGameSettingsName))
      menuGameSettings = o->GetComponent<GameEngineMenu>();
  if (menuGameSettings) {
    m->ShowMenu(menuGameSettings, true, -1);
    return;
  }
  // No match settings menu in this build: the stored options of the entry, one player.
  PlayerProfile* pp = PlayerProfile::Instance();
  // Loaded first, so that the values set after it stand. The profile is not checked again here
  // because OnNextClicked has already done so.
  pp->LoadGameOptionsForCurrentGameMode();
  pp->teamColors = {0, 1};
  pp->autoRun = false;
  pp->players = 1;
  // Only the first of the four player slots is given a side, Team1, which is the player's own
  // team.
  pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  m->StartGame(this);
}

void MenuGameModeSeason::OnResetSeason() {
  Click();
  Dialog* d = Dialog::Create();
  if (!d) return;
  SetText(d->labelHeader, "RESET SEASON");
  SetText(d->labelTitle, "Please confirm that you want to reset this season!");
  SetText(d->labelText, "");
  SetText(d->labelButtonLeft, "Cancel");
  SetText(d->labelButtonRight, "Reset");
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  // Remembers the competition the question was asked about. If another one is selected by the time
  // of the answer, the handler leaves both alone.
  SeasonDefinition* season = selectedSeason;
  d->onRightButton = [this, season] {
    PlayerProfile* pp = PlayerProfile::Instance();
    if (!pp || !season || season != selectedSeason) return;
    pp->ResetSeason(*season);
    if (SeasonManager* sm = Seasons()) sm->persist();
    Log::Info("MenuGameModeSeason: reset " + season->seasonName);
    // Once the competition no longer counts as running, this brings back the team selection.
    RebuildSeason();
    FocusInfoPager();
  };
  // Cancelling changes nothing; the reset happens solely in the right button's handler.
  d->onLeftButton = [] {};
  if (d->menuManager) d->menuManager->PushMenu(d);
}

void MenuGameModeSeason::Simulate(int index) {
  Click();
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = Seasons();
  // Needs a running, unfinished competition and both teams of the pairing, as set by
  // BuildSeasonInfo; otherwise the press only clicks.
  if (!pp || !sm || !selectedSeason || !pp->IsSeasonRunning(*selectedSeason)) return;
  if (sm->isSeasonFinished(*selectedSeason) || !pp->selectedTeam1 || !pp->selectedTeam2) return;
  struct Outcome {
    GameTeam won;
    int32_t score1, score2;
  };
  static constexpr Outcome kOutcomes[] = {
      {GameTeam::NotSet, 0, 0}, {GameTeam::Team1, 3, 0}, {GameTeam::Team2, 0, 3}};
  // Index 0 is a 0:0 draw, 1 a 3:0 win for the player's team and 2 a 0:3 loss. The clamp keeps the
  // lookup inside the table, so 5 would count as a loss.
  const Outcome& o = kOutcomes[std::clamp(index, 0, 2)];
  sm->simuRound(*selectedSeason, pp->selectedTeam1, pp->selectedTeam2, o.won, o.score1, o.score2);
  sm->persist();
  // Reads the table and next opponent anew through BuildSeasonInfo, so another press simulates the
  // following round rather than the same pairing.
  RebuildSeason();
  FocusInfoPager();
}
