/*
 * Drives the menu manager frame by frame and checks both the state of the menus and the order in
 * which their hooks run. Menus come from MakeMenu and log their hooks; Take() hands over that log
 * and empties it, so a bare Take() marks the point from which calls count. Two ways of changing
 * menus are covered: ShowMenu closes the old menu and can remember it in previousMenu for
 * BackMenu, while PushMenu keeps it open but deaf to input on popMenus until PopMenu. Since
 * opening and closing take time, most checks need frames to pass first, through Step, Seconds or
 * UntilOpened.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/GameEngine.h"

using Calls = std::vector<std::string>;

TEST_F(MenuFixture, CreationHidesTheMenuFadedOutAndStretched) {
  auto* a = MakeMenu("A");
  auto* rt = a->GetComponent<RectTransform>();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(a->IsOpen());
  ASSERT_NE(a->_canvasGroup, nullptr);
  ASSERT_NE(a->_animator, nullptr);
  EXPECT_EQ(a->_canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(a->_canvasGroup->interactable);
  EXPECT_FALSE(a->_canvasGroup->blocksRaycasts);
  // Anchors at the parent's corners together with a zero sizeDelta make the menu exactly as large
  // as its parent.
  EXPECT_EQ(rt->anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));
  EXPECT_EQ(rt->sizeDelta, glm::vec2(0, 0));
  // Being created and hidden is not a close, so no hook may have run.
  EXPECT_TRUE(Take().empty());
}

TEST_F(MenuFixture, ShowThenBackReopensTheFirstMenuAndKeepsItsBackLink) {
  auto* root = MakeMenu("Root");
  auto* a = MakeMenu("A");
  auto* b = MakeMenu("B");
  manager->ShowMenu(root, true, 0);
  ASSERT_TRUE(UntilOpened(root));
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  EXPECT_EQ(a->previousMenu, root);
  Take();

  // A delay of -1 stands for the menu's own openDelayTime, where 0 or more is used as given.
  manager->ShowMenu(b, true, -1);
  EXPECT_EQ(manager->CurrentMenu, b);
  EXPECT_EQ(b->previousMenu, a);
  EXPECT_FALSE(a->IsOpen());
  // Drawn over its siblings.
  EXPECT_EQ(managerObj->children().back(), b->gameObject());
  ASSERT_TRUE(UntilOpened(b));
  // UntilOpened waits for B only; the extra frames let A's closing run out as well.
  Step(30);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // Open and Close are logged as the animators step, the older one first, so A.Close comes before
  // B.Open although B was shown first.
  EXPECT_EQ(Take(), (Calls{"B.Show", "A.Close", "B.Open", "A.Closed", "B.Opened"}));

  manager->BackMenu();
  EXPECT_EQ(manager->CurrentMenu, a);
  ASSERT_TRUE(UntilOpened(a));
  Step(30);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(a->previousMenu, root);  // unchanged by going back
  // A's animator is older than B's, so it steps first in the frame.
  EXPECT_EQ(Take(), (Calls{"A.Show", "A.Open", "B.Close", "B.Closed", "A.Opened"}));

  // Showing the current menu again changes nothing.
  manager->ShowMenu(a, true, 0);
  Step(30);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(a->previousMenu, root);
}

TEST_F(MenuFixture, BackWithoutAPreviousMenuClosesAndLeavesNoneCurrent) {
  auto* a = MakeMenu("A");
  // With false no previous menu is recorded, so BackMenu has nothing to reopen and only closes A.
  manager->ShowMenu(a, false, 0);
  ASSERT_TRUE(UntilOpened(a));
  manager->BackMenu();
  EXPECT_EQ(manager->CurrentMenu, nullptr);
  Step(30);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  manager->BackMenu();  // nothing current: logged, nothing happens
  EXPECT_EQ(manager->CurrentMenu, nullptr);
}

TEST_F(MenuFixture, ShownAgainWhileClosingOpensAndStaysVisible) {
  auto* a = MakeMenu("A");
  auto* b = MakeMenu("B");
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  manager->ShowMenu(b, true, 0);
  Step(3);  // A is in the middle of closing
  manager->BackMenu();
  ASSERT_TRUE(UntilOpened(a));
  // The frames after A has opened matter: a closing that was only overtaken, not cancelled, would
  // hide A again during them.
  Step(30);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_GT(a->_canvasGroup->alpha, 0.99f);
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(MenuFixture, OpeningFadesInOverTheAnimation) {
  auto* a = MakeMenu("A");
  manager->ShowMenu(a, true, 0);
  // Two frames are enough for the fade to have begun and too few for it to end, so alpha must lie
  // strictly between 0 and 1.
  Step(2);
  const float early = a->_canvasGroup->alpha;
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f);
  EXPECT_FALSE(a->_canvasGroup->interactable);  // not before it has opened
  ASSERT_TRUE(UntilOpened(a));
  EXPECT_FLOAT_EQ(a->_canvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(a->GetComponent<RectTransform>()->anchoredPosition.y, 0.0f);
  EXPECT_TRUE(a->_canvasGroup->blocksRaycasts);
}

TEST_F(MenuFixture, OnMenuOpenedOncePerOpening) {
  auto* a = MakeMenu("A");
  auto* b = MakeMenu("B");
  auto opened = [](const Calls& log, const std::string& who) {
    return std::count(log.begin(), log.end(), who + ".Opened");
  };
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  Step(2);
  EXPECT_FALSE(a->_animator->enabled());  // switched off once opened
  // The opening state lasting far longer than its animation opens nothing more.
  a->_animator->setEnabled(true);
  Seconds(3);
  EXPECT_TRUE(a->_animator->IsInState(GameEngineMenuAnimation::kOpen));
  EXPECT_TRUE(a->_animator->GetBool(GameEngineMenuAnimation::kDidOpen));
  EXPECT_EQ(opened(Take(), "A"), 1);
  // A second opening is a second OnMenuOpened.
  manager->ShowMenu(b, true, 0);
  Seconds(1);
  manager->BackMenu();
  Seconds(1);
  // The Take() above emptied the log, so this 1 belongs to the second opening alone.
  EXPECT_EQ(opened(Take(), "A"), 1);
}

// A delayed open does not remember its menu but opens whichever is current when it ends. Two menus
// with different delays are shown one after the other, and the first delay has to open the second
// menu.
TEST_F(MenuFixture, DelayedOpenOpensTheMenuCurrentWhenTheDelayEnds) {
  struct Case {
    const char* what;
    float firstDelay, secondDelay, showSecondAfter;
  };
  const Case cases[] = {
      {"second opens at once", 0.5f, 0.0f, 0.2f},
      {"second has a longer delay", 0.5f, 2.0f, 0.2f},
      {"second uses its own delay (-1)", 0.5f, -1.0f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* first = MakeMenu(std::string("First") + c.what);
    auto* second = MakeMenu(std::string("Second") + c.what);
    // Used only by the -1 case. Its own delay would end 3.2 seconds after the first menu was
    // shown, long after the check below.
    second->openDelayTime = 3.0f;
    manager->ShowMenu(first, true, c.firstDelay);
    Seconds(c.showSecondAfter);
    EXPECT_FALSE(first->IsOpen());
    manager->ShowMenu(second, true, c.secondDelay);
    // Waits until just past the first delay: 0.5 - 0.2 + 0.05 is 0.35 seconds, so 0.55 have passed
    // since the first menu was shown. The second's own delays of 2 and 3 seconds are still running
    // then.
    Seconds(c.firstDelay - c.showSecondAfter + 0.05f);
    // The first delay has ended: it opened the menu in front, not its own.
    EXPECT_TRUE(second->IsOpen());
    EXPECT_FALSE(first->IsOpen());
    Seconds(1);
    EXPECT_FALSE(first->gameObject()->activeSelf());  // never opened, not left shown
    const Calls log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), first->gameObject()->name() + ".Open"), 0);
    // The second menu's own delay may still end later, but it must not open the menu twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), second->gameObject()->name() + ".Opened"), 1);
    manager->ShowMenu(nullptr, false, 0);
    // About 1.55 seconds have passed by now and the longest delay ends at 3.2, so four more
    // seconds let each pending call run out before the next case.
    Seconds(4);  // later delayed calls find nothing current
    Take();
  }
}

TEST_F(MenuFixture, InitialMenuIsShownWhenTheManagerStarts) {
  GameObject* o = GameObject::Create("MenuManager2");
  auto* m = o->AddComponent<GameEngineMenuManager>();
  GameObject* menuObj = GameObject::Create("Start", o);
  menuObj->AddComponent<RectTransform>();
  auto* start = menuObj->AddComponent<RecordingMenu>();
  // The initial menu and its delay are set before the first frame, because the manager reads them
  // when it starts.
  m->intialMenu = start;
  m->initalMenuOpenDelayTime = 0.5f;
  Step();
  EXPECT_EQ(m->CurrentMenu, start);
  EXPECT_TRUE(menuObj->activeSelf());
  // Showing and opening are separate steps: the object is active at once, but the menu only opens
  // when the 0.5 seconds are over.
  EXPECT_FALSE(start->IsOpen());
  Seconds(0.6f);
  EXPECT_TRUE(start->IsOpen());
}

TEST_F(MenuFixture, PushThenPopKeepsTheCoveredMenuAndItsFocus) {
  auto* a = MakeMenu("A");
  AddButton(a->gameObject(), "One", {0, 100});
  Button* two = AddButton(a->gameObject(), "Two", {0, -100});
  auto* d = MakeMenu("D");
  Button* ok = AddButton(d->gameObject(), "Ok", {0, 0});
  d->initialSelectedElement = ok->gameObject();
  a->initialSelectedElement = two->gameObject();  // gets the focus on opening
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  in()->SelectObject_(two->gameObject());
  Take();

  manager->PushMenu(d);
  EXPECT_EQ(manager->CurrentMenu, d);
  // A pushed menu gets no back link; the way back is the entry in popMenus.
  EXPECT_EQ(d->previousMenu, nullptr);
  ASSERT_EQ(manager->popMenus.size(), 1u);
  EXPECT_EQ(manager->popMenus.back(), a);
  EXPECT_FALSE(a->_canvasGroup->interactable);
  EXPECT_EQ(two->navigation, Selectable::Navigation::None);  // no controller way into it
  // Checked in each frame, since a covered menu that was hidden or took input for just one frame
  // would pass a single check at the end.
  for (int i = 0; i < 60; ++i) {
    Step();
    ASSERT_TRUE(a->gameObject()->activeInHierarchy()) << "frame " << i;
    ASSERT_TRUE(a->IsOpen());
    ASSERT_FALSE(a->_canvasGroup->interactable);
  }
  EXPECT_TRUE(d->_canvasGroup->interactable);
  EXPECT_EQ(selected(), ok->gameObject());

  manager->PopMenu();
  EXPECT_EQ(manager->CurrentMenu, a);
  EXPECT_TRUE(manager->popMenus.empty());
  EXPECT_TRUE(a->_canvasGroup->interactable);
  // Covering the menu had set its buttons to None, so popping has to restore the navigation they
  // had before, along with the focus.
  EXPECT_EQ(two->navigation, Selectable::Navigation::Automatic);
  EXPECT_EQ(selected(), two->gameObject());
  EXPECT_TRUE(a->menuPopedInThisFrame);
  Step();
  EXPECT_FALSE(a->menuPopedInThisFrame);  // cleared at the end of that frame
  Seconds(1);
  EXPECT_FALSE(d->gameObject()->activeSelf());
  // The covered menu gets Push and Pop hooks in place of Close and Open, and the pushed one logs
  // no Show.
  EXPECT_EQ(Take(), (Calls{"A.Push", "A.Pushed", "D.Open", "D.Opened", "A.Pop", "A.Poped",
                           "D.Close", "D.Closed"}));
}

TEST_F(MenuFixture, MenuCoveredWhileStillOpeningStaysClosedToInput) {
  auto* a = MakeMenu("A");
  auto* d = MakeMenu("D");
  manager->ShowMenu(a, true, 0);
  Step(2);
  // A is pushed aside two frames into its opening. The end of an opening normally makes the group
  // interactable, and here that must wait until A is popped.
  manager->PushMenu(d);
  Seconds(1);
  EXPECT_TRUE(a->IsOpen());
  EXPECT_FALSE(a->_canvasGroup->interactable);
  manager->PopMenu();
  EXPECT_TRUE(a->_canvasGroup->interactable);
}

TEST_F(MenuFixture, PushAndPopEdgeCases) {
  auto* a = MakeMenu("A");
  manager->PushMenu(nullptr);  // ignored
  EXPECT_EQ(manager->CurrentMenu, nullptr);
  // Pushed with nothing current: popping leaves nothing current.
  manager->PushMenu(a);
  EXPECT_EQ(manager->CurrentMenu, a);
  // There was no menu to cover, so nothing goes on the stack and no null entry is left for PopMenu
  // to find.
  EXPECT_TRUE(manager->popMenus.empty());
  ASSERT_TRUE(UntilOpened(a));
  manager->PopMenu();
  EXPECT_EQ(manager->CurrentMenu, nullptr);
  Seconds(1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  manager->PopMenu();  // empty stack, nothing current
  EXPECT_EQ(manager->CurrentMenu, nullptr);
}

TEST_F(MenuFixture, MenusAnimateWhileTheGameIsPaused) {
  auto* a = MakeMenu("A");
  Time::setTimeScale(0.0f);
  // With the time scale at 0 both the 0.2 second delay and the animation have to run on unscaled
  // time, or the menu would never open.
  manager->ShowMenu(a, true, 0.2f);
  // EXPECT and not ASSERT: the test must go on after a failure so that the time scale is set back.
  EXPECT_TRUE(UntilOpened(a));
  Time::setTimeScale(1.0f);
}

TEST_F(MenuFixture, StartGameShowsTheOverlayAndLoadsTheMatchAfterEightSeconds) {
  World::RegisterScene(MenuManager::kGameScene, [](World&) {});
  EXPECT_FALSE(loading->activeSelf());  // hidden at the manager's creation
  EXPECT_EQ(manager->canvasLoading, loading);
  EXPECT_FLOAT_EQ(MenuManager::StartGameDelay(), 8.0f);
  auto* a = MakeMenu("A");
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  Take();
  std::vector<std::string> loaded;
  app->world().AddSceneLoadedListener([&](const std::string& s) { loaded.push_back(s); });

  manager->StartGame(a);
  // Only Close is logged and no Closed, as the menu is hidden directly and its closing animation
  // is not waited for.
  EXPECT_EQ(Take(), (Calls{"A.Close"}));
  EXPECT_FALSE(a->gameObject()->activeSelf());  // at once, without animation
  EXPECT_TRUE(loading->activeInHierarchy());
  manager->StartGame(a);  // a second press changes nothing
  Seconds(7.9f);
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(loading->activeInHierarchy());
  Seconds(0.2f);
  // Comparing the whole list also shows that the second StartGame did not load the scene twice.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(MenuFixture, StartGameWithoutAMatchSceneReturnsToTheMenu) {
  auto* a = MakeMenu("NoMatchHere");
  manager->ShowMenu(a, true, 0);
  ASSERT_TRUE(UntilOpened(a));
  // Registered scenes can outlast the test that added them, so this case can only be checked when
  // no earlier test in the same process registered the game scene.
  if (World::IsSceneRegistered(MenuManager::kGameScene)) GTEST_SKIP() << "registered elsewhere";
  manager->StartGame(a);
  // Just past the eight seconds the manager finds no scene to load. It must then undo the whole
  // start: the flag, the overlay and the hidden menu.
  Seconds(8.1f);
  EXPECT_FALSE(manager->startingGame());
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(a->_canvasGroup->interactable);
}

TEST_F(MenuFixture, GlobalMenuManagerIsTheSceneObjectsManager) {
  EXPECT_EQ(GameEngineMenuManager::globalMenuManager(), manager);
  EXPECT_EQ(MenuManager::Get(), manager);
  GameObject::Destroy(managerObj);
  // The destruction needs a frame to take effect. After it the global accessor must return null
  // and not the manager that is gone.
  Step();
  EXPECT_EQ(GameEngineMenuManager::globalMenuManager(), nullptr);
}

TEST_F(MenuFixture, OpenedMenuSetsTheLocationAndAsksForTheNewsFeed) {
  int feeds = 0;
  GameEngineMenu::showNewsFeed = [&] { ++feeds; };
  struct Case {
    const char* name;
    std::string location;
    bool dontShowNewsFeed;
    std::string locationAfter;
    int feeds;
  };
  // The order of the cases matters: the third has an empty location and expects the "MenuOptions"
  // that the second left behind.
  const Case cases[] = {
      {"MenuMain", "MenuMain", false, "MenuMain", 1},
      {"MenuNoFeed", "MenuOptions", true, "MenuOptions", 0},
      {"MenuKeepsLocation", "", false, "MenuOptions", 1},  // empty leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* m = MakeMenu(c.name);
    m->location = c.location;
    m->dontShowNewsFeed = c.dontShowNewsFeed;
    feeds = 0;
    manager->ShowMenu(m, true, 0);
    ASSERT_TRUE(UntilOpened(m));
    EXPECT_EQ(GameEngine::Instance()->location, c.locationAfter);
    EXPECT_EQ(feeds, c.feeds);
  }
  // The hook is shared by all menus and refers to a local counter, so it is cleared before the
  // counter goes away.
  GameEngineMenu::showNewsFeed = nullptr;
}

TEST_F(MenuFixture, AnimationEventHooksFollowTheState) {
  auto* a = MakeMenu("A");
  manager->ShowMenu(a, true, 0);
  Step();  // in "Open"
  // Drops what the animator logged on its own in that frame, so that only the two hooks sent below
  // are counted.
  Take();
  a->gameObject()->SendMessage("MenuAnimationBegin");
  a->gameObject()->SendMessage("MenuAnimationEnd");
  EXPECT_EQ(Take(), (Calls{"A.Open", "A.Opened"}));
  ASSERT_TRUE(UntilOpened(a));
  manager->ShowMenu(nullptr, false, 0);
  Step();  // in "Closed"
  Take();
  // The hooks arrive in the opposite order when closing, End before Begin, and the log must still
  // read Close and then Closed.
  a->MenuAnimationEnd();
  a->MenuAnimationBegin();
  EXPECT_EQ(Take(), (Calls{"A.Close", "A.Closed"}));
}

TEST_F(MenuFixture, KeyHandlersOnlyHearTheMenuInFront) {
  auto* a = MakeMenu("A");
  auto* d = MakeMenu("D");
  Button* back = AddButton(a->gameObject(), "Back", {0, 0});
  auto* keys = back->gameObject()->AddComponent<GameEngineKeyHandler>();
  keys->keys = {GameEngineInput::kUICancel};
  // The key is heard without the button having the focus, so only the state of its menu decides
  // whether it fires.
  keys->onlyIfSelected = false;
  int fired = 0;
  keys->onKeyDown.push_back([&] { ++fired; });
  bool feedShowing = false;
  GameEngineMenu::newsFeedShowing = [&] { return feedShowing; };
  manager->ShowMenu(a, true, 0);
  Tap(Key::Escape);
  EXPECT_EQ(fired, 0);  // still opening: its group takes no input yet
  ASSERT_TRUE(UntilOpened(a));
  Tap(Key::Escape);
  EXPECT_EQ(fired, 1);
  feedShowing = true;
  Tap(Key::Escape);
  EXPECT_EQ(fired, 1);  // the news feed is over it
  feedShowing = false;
  manager->PushMenu(d);
  ASSERT_TRUE(UntilOpened(d));
  Tap(Key::Escape);
  EXPECT_EQ(fired, 1);  // covered
  manager->PopMenu();
  // PopMenu marks A with menuPopedInThisFrame until the frame ends; this step gets past that frame
  // before the key is pressed again.
  Step();
  Tap(Key::Escape);
  EXPECT_EQ(fired, 2);
  GameEngineMenu::newsFeedShowing = nullptr;
}

TEST_F(MenuFixture, MenuReplacedInTheFrameItWasShownIsNotLeftShown) {
  auto* a = MakeMenu("A");
  auto* b = MakeMenu("B");
  manager->ShowMenu(a, true, 0);
  manager->ShowMenu(b, true, 0);  // before A's animator has stepped
  // A menu that has not yet begun to open has nothing to animate, so it is hidden at once and does
  // not wait for a closing.
  EXPECT_FALSE(a->gameObject()->activeSelf());
  ASSERT_TRUE(UntilOpened(b));
  Seconds(1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(a->IsOpen());
  const Calls log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Open"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.Opened"), 1);
  // And it opens normally later.
  manager->BackMenu();
  EXPECT_TRUE(UntilOpened(a));
}
