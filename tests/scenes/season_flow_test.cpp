// A short league played through the menus as a script drives them: the
// entry on the game-mode menu, the competition and team, START SEASON, five
// match days simulated on the options page, the last one played, the trophy
// screen after the final whistle, and the finished competition back in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppRunFixture.h"
#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "hud/DialogTutor.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuGameModeSeason.h"
#include "menus/MenuManager.h"
#include "menus/MenuSeasonDone.h"
#include "menus/SeasonPictures.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineSharing.h"
#include "storage/GameEngineStorage.h"

namespace {
class SeasonFlowTest : public AppRunFixture {
 protected:
  SeasonFlowTest() : AppRunFixture("bq_season_flow") {}
  void ResetServices() override {
    AppRunFixture::ResetServices();
    SeasonPictures::Clear();
    CompetitionServices::Reset();
  }
  void Launch() {
    auto build = TestBuild();
    build.IsShareSupported = true;
    build.gameConfiguration.teamSelectionOverlayDelay =
        GameConfiguration().teamSelectionOverlayDelay;
    AppRunFixture::Launch(AppScenes::kMenu, build, 20261225);
  }
  std::vector<std::string> achievements;
  std::vector<float> progress;
};
}  // namespace

TEST_F(SeasonFlowTest, AShortLeaguePlayedToTheEndThroughTheMenus) {
  Launch();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f)) << currentName();
  PlayerProfile* pp = PlayerProfile::Instance();
  // The shortest match the options allow, stored for the entry the script picks.
  GameModeDefinition* leagues = nullptr;
  for (GameModeDefinition* g : pp->gameModeDefinitions)
    if (g->assetName == "GameModeSeasonLeagues") leagues = g;
  ASSERT_NE(leagues, nullptr);
  pp->time = 4;
  pp->SaveGameOptionsForGameMode(*leagues);
  CompetitionServices::unlockAchievement = [this](const std::string& id) {
    achievements.push_back(id);
  };
  CompetitionServices::setGameProgress = [this](float p) { progress.push_back(p); };

  // LEAGUES on the competitions card, then the third league by name (the short one).
  Script(
      "at 0.2 click 993 340\n"
      "at 2 click 420 553\n"
      "at 3 click 420 553\n");
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeSeason"); }, 3.0f)) << currentName();
  MenuGameModeSeason* menu = MenuGameModeSeason::instance;
  ASSERT_NE(menu, nullptr);
  app->StepFrames(4 * 60);
  ASSERT_NE(menu->selectedSeason, nullptr);
  ASSERT_EQ(menu->selectedSeason->assetName, "SeasonCoastlineLeagueShort");
  SeasonDefinition* season = menu->selectedSeason;
  EXPECT_EQ(menu->buttonLabelNext->text, "START SEASON");
  TeamDefinition* team = menu->selectedTeam;
  ASSERT_NE(team, nullptr);

  // START SEASON.
  Script("at 0 click 1087 650\n");
  app->StepFrames(60);
  ASSERT_TRUE(pp->IsSeasonRunning(*season));
  EXPECT_EQ(menu->buttonLabelNext->text, "CONTINUE");
  EXPECT_EQ(pp->GetSeasonTeam(*season, *leagues), team->no);

  // Five match days won on the options page (two pages on from the first; the
  // table page after each day, so one page on).
  using K = SeasonManager::StorageKey;
  Script(
      "at 0 click 1226 386\n"
      "at 1 click 1226 386\n"
      "at 2 click 660 367\n");
  app->StepFrames(3 * 60);
  EXPECT_EQ(SeasonManager::loadSeasonValue(*season, K::SeasonRound), 2);
  for (int day = 2; day <= 5; ++day) {
    Script(
        "at 0 click 1226 386\n"
        "at 1 click 660 367\n");
    app->StepFrames(2 * 60);
    EXPECT_EQ(SeasonManager::loadSeasonValue(*season, K::SeasonRound), day + 1);
  }
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(*season, *team, K::SeasonWon), 5);
  ASSERT_FALSE(SeasonManager::Instance()->isSeasonFinished(*season));

  // The last match day is played: CONTINUE, the overlay, the match.
  TeamDefinition* opponent = pp->selectedTeam2;
  ASSERT_NE(opponent, nullptr);
  Script("at 0 click 1087 650\n");
  // The match's settings, then PLAY.
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameSettings"); }, 3.0f)) << currentName();
  Script("at 0.5 key tap Return\n");
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 3.0f)) << currentName();
  EXPECT_EQ(pp->selectedTeam1, team);
  EXPECT_EQ(pp->selectedTeam2, opponent);
  EXPECT_EQ(pp->returnToMenuAfterGame, "MenuGameModeSeason");
  ASSERT_EQ(leagues->seasonDefinition, season);
  // To the final whistle, and two seconds on: the trophy screen.
  // An Easy match opens with its hint, which the player OKs.
  int sinceTap = 0;
  ASSERT_TRUE(Until(
      [&] {
        if (dynamic_cast<DialogTutor*>(current()) && ++sinceTap > 30) {
          Script("at 0 key tap Return\n");
          sinceTap = 0;
        }
        return MenuOpen("MenuSeasonDone");
      },
      400.0f))
      << currentName();
  ASSERT_TRUE(SeasonManager::Instance()->isSeasonFinished(*season));
  const int32_t rank = SeasonManager::Instance()->getSeasonLastFinishingRank(*season);
  auto* done = dynamic_cast<MenuSeasonDone*>(current());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->rank, rank);
  EXPECT_EQ(done->labelCongratulations->text, "CONGRATULATIONS!");
  EXPECT_EQ(done->labelSeason->text, season->seasonName);
  // The screen stays while the player looks at it (the statistics' wait starts after it).
  app->StepFrames(12 * 60);
  EXPECT_TRUE(MenuOpen("MenuSeasonDone")) << currentName();
  // The winner's achievement, and only the winner's.
  const std::string achievement = season->achievementID.get();
  const bool unlocked =
      std::find(achievements.begin(), achievements.end(), achievement) != achievements.end();
  EXPECT_EQ(unlocked, rank == 1) << achievement;
  // Share writes the trophy and its text into the data directory.
  ASSERT_TRUE(done->buttonShare->gameObject()->activeSelf());
  done->OnShareClicked();
  const std::filesystem::path shared = GameEngineSharing::LastSharedPicture();
  EXPECT_EQ(shared.parent_path(), dataDir / "shared");
  EXPECT_TRUE(std::filesystem::exists(shared));
  EXPECT_EQ(done->labelShareResult->text, GameEngineSharing::LastShareMessage());
  // Back (Return on the focused button) leads to the statistics.
  Script("at 0.5 key tap Return\n");
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuPause"); }, 3.0f))
      << currentName() << " focus "
      << (GameEngineInput::Instance()->currentSelectedGameObject()
              ? GameEngineInput::Instance()->currentSelectedGameObject()->name()
              : "none");

  // The stored progress: six games, five won, a place on the podium, a trophy.
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(*season, *team, K::SeasonGames), 6);
  EXPECT_GE(rank, 1);
  EXPECT_LE(rank, 3);
  SeasonManager::Trophy t1{}, t2{}, t3{};
  SeasonManager::Instance()->getTrophies(*season, *team, t1, t2, t3);
  EXPECT_NE(t1, SeasonManager::Trophy::None);

  // Back to menu (focused, Resume being hidden): the progress is reported,
  // the overlay shows for the build's start delay, then the menu scene.
  progress.clear();
  Script("at 0.3 key tap Return\n");
  app->StepFrames(30);
  EXPECT_EQ(progress.size(), 1u);
  EXPECT_TRUE(InScene(MenuManager::kGameScene));
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 2.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeSeason"); }, 5.0f)) << currentName();
  menu = MenuGameModeSeason::instance;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->selectedSeason, season);
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  EXPECT_FALSE(menu->buttonNext->interactable);

  // And it survives a restart: the save file holds it.
  const std::string name = season->seasonName;
  Launch();
  SeasonDefinition* again = PlayerProfile::Instance()->GetSeasonByName(name);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(PlayerProfile::Instance()->IsSeasonRunning(*again));
  EXPECT_TRUE(SeasonManager::Instance()->isSeasonFinished(*again));
}

// A controller alone: the entry, START SEASON, a match day lost on the
// options page, and the reset through its dialog.
TEST_F(SeasonFlowTest, AControllerStartsSimulatesAndResetsACompetition) {
  Launch();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f)) << currentName();
  auto focus = [&] {
    GameObject* o = GameEngineInput::Instance()->currentSelectedGameObject();
    return o ? o->name() : std::string("none");
  };
  // One script: a controller's slot holds within the script that added it.
  const long long start = input->frame();
  Script(
      "at 0 controller add 0\n"
      "at 0.5 button tap dpright\n"
      "at 1 button tap dpright\n"
      "at 1.5 button tap dpright\n"  // the middle entry of the card: CUPS
      "at 2 button tap dpup\n"       // LEAGUES
      "at 2.5 button tap a\n"
      "at 5 button tap a\n"  // START SEASON
      // The shoulder turns the pager the focus is in: two pages on, the options.
      "at 6 button tap rightshoulder\n"
      "at 6.7 button tap rightshoulder\n"
      "at 7.4 button tap dpleft\n"
      "at 9 button tap a\n"  // LOSS 0 : 3
      // Back to the options page, down to the reset, and Reset in its dialog.
      "at 10 button tap rightshoulder\n"
      "at 10.7 button tap dpleft\n"
      "at 11.2 button tap dpdown\n"
      "at 11.7 button tap a\n"
      "at 14 button tap a\n"
      "at 16 button tap b\n");
  auto at = [&](double seconds) {
    const long long f = start + InputScript::FrameAt(seconds);
    if (input->frame() < f) app->StepFrames(static_cast<int>(f - input->frame()));
  };
  at(4.8);
  ASSERT_TRUE(MenuOpen("MenuGameModeSeason")) << currentName() << " " << focus();
  MenuGameModeSeason* menu = MenuGameModeSeason::instance;
  ASSERT_NE(menu, nullptr);
  PlayerProfile* pp = PlayerProfile::Instance();
  ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
  EXPECT_EQ(pp->selectedGameModeDefinition->assetName, "GameModeSeasonLeagues");
  EXPECT_EQ(focus(), "buttonNext");
  SeasonDefinition* season = menu->selectedSeason;
  ASSERT_NE(season, nullptr);

  at(5.8);
  ASSERT_TRUE(pp->IsSeasonRunning(*season));
  EXPECT_EQ(focus(), "buttonInfoNext");
  at(8.8);
  EXPECT_EQ(menu->scrollViewSeasonInfo->currentEntry(), menu->panelSeasonOptions);
  EXPECT_EQ(focus(), "buttonSimulateLoss");
  using K = SeasonManager::StorageKey;
  TeamDefinition* team = pp->selectedTeam1;
  ASSERT_NE(team, nullptr);
  at(9.8);
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(*season, *team, K::SeasonLost), 1);
  EXPECT_EQ(SeasonManager::loadSeasonValue(*season, K::SeasonRound), 2);
  at(13.8);
  auto* dialog = dynamic_cast<Dialog*>(current());
  ASSERT_NE(dialog, nullptr) << focus();
  EXPECT_EQ(dialog->labelHeader->text, "RESET SEASON");
  EXPECT_EQ(focus(), dialog->buttonImageRight->gameObject()->name());
  at(15.8);
  EXPECT_FALSE(pp->IsSeasonRunning(*season));
  EXPECT_EQ(SeasonManager::loadSeasonValue(*season, K::SeasonRound), 1);
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(*season, *team, K::SeasonGames), 0);
  EXPECT_EQ(menu->buttonLabelNext->text, "START SEASON");
  // B goes back to the game-mode menu.
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f)) << currentName();
}
