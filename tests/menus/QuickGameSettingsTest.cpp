// The game settings and the side selection: options per game mode, the
// kits and their pictures, and who plays which side.
#include "QuickGameFixture.h"
#include "menus/KitChooser.h"
#include "menus/PlayerControllerSelect.h"

namespace {
// Notes what the menu asks of the pictures and hands out one per side.
class FakeKitPictures : public KitPreviewRenderer {
 public:
  struct Shown {
    int side;
    std::string team;
    int kit;
  };
  // Kept in call order, so back() is the latest request.
  std::vector<Shown> shown;
  // A count rather than a flag, so a second release would be noticed.
  int released = 0;
  // A separate texture per side lets a test tell left from right by comparing pointers.
  TexturePtr pictures[2] = {std::make_shared<Texture>(4, 4), std::make_shared<Texture>(4, 4)};
  void Show(int side, const std::string& team, int kit) override {
    shown.push_back({side, team, kit});
  }
  // Gives null before the first Show and again after a Release. The count is not reset, so one
  // fake serves one opening of the menu.
  TexturePtr Picture(int side) const override {
    return released == 0 && !shown.empty() ? pictures[side] : nullptr;
  }
  void Release() override { ++released; }
};

class QuickGameSettings : public QuickGameFixture {
 protected:
  // The settings opened for two teams of the first competition.
  void OpenSettings(TeamDefinition* a, TeamDefinition* b, bool party = false) {
    // The teams go straight into the profile, which skips the team selection. Mode may return null
    // here, and nothing checks it.
    pp->selectedGameModeDefinition = Mode(party);
    pp->selectedTeam1 = a;
    pp->selectedTeam2 = b;
    // The quick-game menu is shown first so that it lies behind the settings; going back from them
    // then leads to it.
    manager->ShowMenu(quick, true, 0.0f);
    app->Step();
    manager->ShowMenu(settings, true, -1);
    ASSERT_TRUE(Opened(settings));
  }
  // Sorts the list anew on each call but returns the same pointer for the same index, so Team(0)
  // twice is one team. The index is not range-checked.
  TeamDefinition* Team(int i) { return TeamsOf(Eligible()[0])[i]; }
};

TEST_F(QuickGameSettings, TheSameTeamInTheSameKitPlaysTheOtherKit) {
  struct Case {
    const char* name;
    bool sameTeam;
    int kit1, kit2;
    int expect2;
  };
  // With one team in one kit the right side gives way: it takes kit 1, or kit 0 if both had 1. So
  // 2 and 2 end as 2 and 1, while 0 and 1 stay as they are.
  const Case cases[] = {
      {"first kits", true, 0, 0, 1},       {"second kits", true, 1, 1, 0},
      {"alternatives", true, 2, 2, 1},     {"different kits", true, 0, 1, 1},
      {"different teams", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    // Written before the settings open, which is when they are read. This also replaces what Next
    // stored in the previous case.
    GameStore::SetInt("QuickGame.TeamColors1", c.kit1);
    GameStore::SetInt("QuickGame.TeamColors2", c.kit2);
    OpenSettings(Team(0), c.sameTeam ? Team(0) : Team(1));
    EXPECT_EQ(pp->teamColors[0], c.kit1);
    EXPECT_EQ(pp->teamColors[1], c.expect2);
    EXPECT_EQ(settings->changeColorRight->colorIndex, c.expect2);
    // And so it is played: the choosers go to the profile on Next.
    settings->OnNextClicked();
    EXPECT_EQ(pp->teamColors[1], c.expect2);
    // The resolved kit is stored, not the one first asked for: in the first case 0 went in and 1
    // comes out. The default of -1 makes a missing key fail.
    EXPECT_EQ(GameStore::GetInt("QuickGame.TeamColors2", -1), c.expect2);
  }
}

TEST_F(QuickGameSettings, OptionsAreKeptPerGameModeAndPartyModeOffersTwoMinutes) {
  OpenSettings(Team(0), Team(1));
  EXPECT_EQ(settings->labelConfigure->text, "CONFIGURE");
  EXPECT_FALSE(settings->imageMatchTime2->gameObject()->activeSelf());
  // No touch on this build: no running-mode row.
  EXPECT_FALSE(settings->settingRunning->activeSelf());
  // A pointer to member rather than an Image pointer, so the table names the field and the current
  // settings object supplies it.
  struct Click {
    const char* button;
    Image* MenuGameSettings::*image;
  };
  const Click clicks[] = {{"buttonPro", &MenuGameSettings::imagePro},
                          {"buttonMatchTime16", &MenuGameSettings::imageMatchTime16}};
  for (const Click& c : clicks) {
    GameObject::Find(c.button)->GetComponent<Button>()->OnSubmit();
    EXPECT_EQ((settings->*c.image)->color, settings->colorActiveSettingsButton) << c.button;
  }
  // Choosing Pro must also unlight the other difficulties, or two would look active.
  EXPECT_EQ(settings->imageMedium->color, settings->colorInactiveSettingsButton);
  EXPECT_EQ(settings->imageEasy->color, settings->colorInactiveSettingsButton);
  EXPECT_EQ(pp->level, 3);
  EXPECT_EQ(pp->time, 3);
  settings->OnNextClicked();
  EXPECT_EQ(GameStore::GetInt("QuickGame.Difficulty", -1), 3);
  EXPECT_EQ(GameStore::GetInt("QuickGame.Time", -1), 3);
  Launch();  // the options are in the file

  // Party mode: its own title, the 2-minute button, its own options.
  OpenSettings(Team(0), Team(1), true);
  EXPECT_EQ(settings->labelConfigure->text, "CONFIGURE PARTY MODE");
  EXPECT_TRUE(settings->imageMatchTime2->gameObject()->activeSelf());
  // The quick game has just stored 3, so 0 here shows that party mode does not read its key.
  EXPECT_EQ(pp->level, 0);
  EXPECT_EQ(settings->imageEasy->color, settings->colorActiveSettingsButton);
  GameObject::Find("buttonMatchTime2")->GetComponent<Button>()->OnSubmit();
  // The 2-minute button has value 4, after the 3 of the 16-minute one: the values do not follow
  // the length of the match.
  EXPECT_EQ(pp->time, 4);
  EXPECT_EQ(settings->imageMatchTime2->color, settings->colorActiveSettingsButton);
  settings->OnNextClicked();  // no party menu here: it stays
  EXPECT_EQ(GameStore::GetInt("PartyMode.Time", -1), 4);
  EXPECT_EQ(GameStore::GetInt("QuickGame.Time", -1), 3);
  EXPECT_FALSE(manager->startingGame());

  // Values outside the rows highlight nothing.
  pp->level = 7;
  pp->time = -1;
  settings->UpdateOptions();
  for (Image* i :
       {settings->imageEasy, settings->imageMedium, settings->imageHard, settings->imagePro,
        settings->imageMatchTime2, settings->imageMatchTime4, settings->imageMatchTime16})
    EXPECT_EQ(i->color, settings->colorInactiveSettingsButton);
}

TEST_F(QuickGameSettings, KitPicturesFollowTheChoosersAndAreReleasedOnLeaving) {
  FakeKitPictures pictures;
  // Installed before the settings open, so the requests made while opening are recorded too.
  KitPreview::Install(&pictures);
  OpenSettings(Team(0), Team(1));
  // Opening asks exactly once per side, left first; the indices below rely on that order.
  ASSERT_EQ(pictures.shown.size(), 2u);
  EXPECT_EQ(pictures.shown[0].side, 0);
  EXPECT_EQ(pictures.shown[0].team, Team(0)->nameTeam);
  EXPECT_EQ(pictures.shown[1].side, 1);
  EXPECT_EQ(pictures.shown[1].team, Team(1)->nameTeam);
  app->Step();
  EXPECT_EQ(settings->rawImageCharacterPreviewLeft->sprite, pictures.pictures[0]);
  EXPECT_EQ(settings->rawImageCharacterPreviewRight->sprite, pictures.pictures[1]);
  EXPECT_EQ(settings->rawImageCharacterPreviewLeft->gameObject()->name(), "PreviewLeft");
  // The kits step round: 0 -> 3 backwards, then forwards again.
  struct Press {
    const char* button;
    int side, kit;
  };
  // Each press builds on the one before. The left goes 0, 3, 0 and so wraps round four kits; the
  // right goes 0, 1, 2 on its own.
  const Press presses[] = {{"buttonKitPrevLeft", 0, 3},
                           {"buttonKitNextLeft", 0, 0},
                           {"buttonKitNextRight", 1, 1},
                           {"buttonKitNextRight", 1, 2}};
  for (const Press& p : presses) {
    GameObject::Find(p.button)->GetComponent<Button>()->OnSubmit();
    // Calling back() on an empty vector is undefined, so this has to stop the test rather than
    // just report.
    ASSERT_FALSE(pictures.shown.empty());
    EXPECT_EQ(pictures.shown.back().side, p.side) << p.button;
    EXPECT_EQ(pictures.shown.back().kit, p.kit) << p.button;
    EXPECT_EQ(pp->teamColors[p.side], p.kit) << p.button;
  }
  Tap(Key::Escape);  // back: the menu closes and lets the pictures go
  app->StepFrames(60);
  EXPECT_EQ(manager->CurrentMenu, quick);
  EXPECT_EQ(pictures.released, 1);
  EXPECT_EQ(settings->rawImageCharacterPreviewLeft->sprite, nullptr);
  // The fake lives on this test's stack, so it must be uninstalled before the test ends; here that
  // also sets up the case without a renderer.
  KitPreview::Install(nullptr);
  // Without a renderer: no picture and nothing breaks.
  OpenSettings(Team(0), Team(1));
  app->Step();
  EXPECT_EQ(settings->rawImageCharacterPreviewLeft->sprite, nullptr);
  EXPECT_FALSE(settings->rawImageCharacterPreviewLeft->enabled());
  GameObject::Find("buttonKitNextLeft")->GetComponent<Button>()->OnSubmit();
  // The left chooser was back at kit 0 after the presses above, so one step forward gives 1, with
  // or without a renderer.
  EXPECT_EQ(pp->teamColors[0], 1);
}

TEST_F(QuickGameSettings, OneControllerStartsAtOnceTwoChooseSidesFirst) {
  // One controller (and the keyboard): the match starts from the settings.
  input->ConnectController();
  app->Step();
  OpenSettings(Team(0), Team(1));
  Tap(Key::Return);  // Next has the focus
  EXPECT_TRUE(manager->startingGame());
  EXPECT_NE(manager->CurrentMenu, sides);
  EXPECT_EQ(pp->players, 1);
  // A lone player is put on the first team without being asked; the second slot stays unset.
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team1);
  EXPECT_EQ(pp->playersTeam[1], GameTeam::NotSet);
}

TEST_F(QuickGameSettings, SideSelectionWaitsForEveryControllerAndOneSide) {
  const int pad0 = input->ConnectController();
  const int pad1 = input->ConnectController();
  app->Step();
  OpenSettings(Team(0), Team(1));
  TapPad(pad0, PadButton::A);  // Next
  EXPECT_EQ(manager->CurrentMenu, sides);
  ASSERT_TRUE(app->StepUntil([&] { return sides->IsOpen(); }, 120));
  app->StepFrames(30);
  // There are four slots however many controllers are connected; only two are here.
  ASSERT_EQ(sides->players.size(), 4u);
  // The press that opened the menu confirmed nobody; slots 3 and 4 have no controller.
  EXPECT_FALSE(sides->players[0]->didConfirm);
  // A slot without a controller counts as ready, otherwise Next would wait for someone who cannot
  // confirm.
  EXPECT_TRUE(sides->players[2]->IsReady());
  EXPECT_FALSE(sides->players[2]->markerCentre->gameObject()->activeSelf());
  EXPECT_TRUE(sides->players[0]->markerCentre->gameObject()->activeSelf());
  auto next = [&] { return sides->buttonNext->interactable; };
  struct Action {
    const char* what;
    int pad;
    PadButton button;
    bool nextAfter;
  };
  // The rows run in order on one state. Next needs everybody ready and at least one player on a
  // side: after the fourth row player 1 has a side but player 2 is still open, and the fifth
  // settles that, since confirming the centre is enough.
  const Action actions[] = {
      {"player 1 confirms the centre", pad0, PadButton::A, false},  // nobody has a side
      {"player 1 takes it back", pad0, PadButton::B, false},
      {"player 1 to the right", pad0, PadButton::DPadRight, false},
      {"player 1 confirms", pad0, PadButton::A, false},  // player 2 not ready
      {"player 2 confirms the centre", pad1, PadButton::A, true},
  };
  for (const Action& a : actions) {
    TapPad(a.pad, a.button);
    app->Step();
    EXPECT_EQ(next(), a.nextAfter) << a.what;
    EXPECT_EQ(manager->CurrentMenu, sides) << a.what;  // B took back, it did not leave
  }
  EXPECT_EQ(sides->players[0]->team, GameTeam::Team2);
  EXPECT_FALSE(sides->labelWaiting->gameObject()->activeSelf());
  // Focus has moved to Next by itself, which is why the next press of A, from the other pad,
  // starts the match.
  EXPECT_EQ(GameEngineInput::Instance()->currentSelectedGameObject(),
            sides->buttonNext->gameObject());
  TapPad(pad1, PadButton::A);  // Next
  EXPECT_TRUE(manager->startingGame());
  EXPECT_EQ(pp->players, 2);
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team2);
  // Player 2 confirmed the centre, so this slot has no team although the player count is 2.
  EXPECT_EQ(pp->playersTeam[1], GameTeam::NotSet);
  EXPECT_EQ(pp->playersTeam[2], GameTeam::NotSet);
}

TEST_F(QuickGameSettings, BackFromTheSideSelectionWhenNobodyHasConfirmed) {
  const int pad0 = input->ConnectController();
  input->ConnectController();
  app->Step();
  OpenSettings(Team(0), Team(1));
  settings->OnNextClicked();
  ASSERT_TRUE(app->StepUntil([&] { return sides->IsOpen(); }, 120));
  app->StepFrames(40);
  // With no confirmation to take back, the same button leaves the menu instead.
  TapPad(pad0, PadButton::B);
  EXPECT_EQ(manager->CurrentMenu, settings);
  EXPECT_FALSE(manager->startingGame());
}

TEST(PlayerControllerSelect, TheChoiceMovesOneStepPerDirectionEveryThreeTenths) {
  // Frames of 0.1 s with the stick held as given.
  struct Case {
    const char* name;
    std::vector<float> axis;
    GameTeam expect;
  };
  // The wait holds per direction. In {1, -1, 1} the right step and the left step both count at
  // once, but the second right comes after 0.2 s and is ignored, leaving the centre. With three
  // idle frames between, it counts and ends on Team2.
  const Case cases[] = {
      {"a nudge left", {-0.5f, 0.0f}, GameTeam::Team1},
      {"inside the dead zone", {-0.1f, 0.1f, -0.05f}, GameTeam::NotSet},
      {"held right: one step, no further", {1, 1, 1, 1, 1, 1}, GameTeam::Team2},
      {"left then at once right: back to the centre", {-1, 1}, GameTeam::NotSet},
      {"right, left, right again within 0.3 s waits", {1, -1, 1}, GameTeam::NotSet},
      {"right, left, right again after the wait", {1, -1, 0, 0, 0, 1}, GameTeam::Team2},
      {"left, then right, then right again after the wait", {-1, 1, 0, 0, 0, 1}, GameTeam::Team2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case, so no wait or team carries over.
    PlayerControllerSelect p;
    for (float a : c.axis) p.Step(a, false, false, 0.1f);
    EXPECT_EQ(p.team, c.expect);
  }
  // Confirmed, the stick does nothing; cancel frees it again.
  PlayerControllerSelect p;
  // Stick and confirm arrive in the same frame, so the resulting team is read back and compared
  // with later ones.
  p.Step(-1, true, false, 0.1f);
  EXPECT_TRUE(p.didConfirm);
  const GameTeam chosen = p.team;
  // Half a second is longer than the wait between steps, so only the confirmation can be holding
  // the choice.
  p.Step(1, false, false, 0.5f);
  EXPECT_EQ(p.team, chosen);
  p.Step(0, false, true, 0.1f);
  EXPECT_FALSE(p.didConfirm);
  // The same input as before the cancel now moves the choice, which shows that the cancel lifted
  // the lock.
  p.Step(1, false, false, 0.5f);
  EXPECT_NE(p.team, chosen);
}
}  // namespace
