/*
 * Drives the input service through scripted keys, controllers, mouse and actions, and checks what
 * it answers for each player. Nearly every test changes the scripted state, steps the application
 * by a frame and then asks, because new device input is seen only when a frame runs. Changes made
 * to the service itself, such as bindings or the number of users, show at once without a step.
 * Player -1 in a question means whichever player, and the tests that start the application again
 * use the game store to carry bindings over.
 */
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "storage/GameEngineStorage.h"

using GEI = GameEngineInput;

TEST_F(ControlFixture, KeyboardDrivesPlayerZeroOnly) {
  // The sign of value tells which half of the action the key drives. Keys such as Escape and Left
  // are listed twice because they serve two actions at once.
  struct Case {
    Key key;
    const char* action;
    float value;
  };
  const Case cases[] = {
      {Key::W, GEI::kMoveVertical, 1},
      {Key::S, GEI::kMoveVertical, -1},
      {Key::Up, GEI::kMoveVertical, 1},
      {Key::Down, GEI::kMoveVertical, -1},
      {Key::A, GEI::kMoveHorizontal, -1},
      {Key::D, GEI::kMoveHorizontal, 1},
      {Key::Left, GEI::kMoveHorizontal, -1},
      {Key::Right, GEI::kMoveHorizontal, 1},
      {Key::LeftCtrl, GEI::kPass, 1},
      {Key::RightCtrl, GEI::kPass, 1},
      {Key::Comma, GEI::kPass, 1},
      {Key::LeftAlt, GEI::kShoot, 1},
      {Key::Period, GEI::kShoot, 1},
      {Key::Escape, GEI::kPause, 1},
      {Key::P, GEI::kPause, 1},
      {Key::Return, GEI::kUISubmit, 1},
      {Key::Space, GEI::kUISubmit, 1},
      {Key::Escape, GEI::kUICancel, 1},
      {Key::Backspace, GEI::kUICancel, 1},
      {Key::Q, GEI::kUIScrollLeft, 1},
      {Key::E, GEI::kUIScrollRight, 1},
      {Key::Left, GEI::kUIHorizontal, -1},
  };
  for (const Case& c : cases) {
    input->state.setKey(c.key, true);
    Step();
    EXPECT_EQ(in()->GetAxis(c.action, 0), c.value) << KeyName(c.key) << " " << c.action;
    EXPECT_EQ(in()->GetAxis(c.action, 1), 0.0f) << KeyName(c.key);
    // An action pushed to its negative side, like S for the vertical move, has its own pair of
    // down and up questions, so the sign chooses which one to ask.
    EXPECT_EQ(
        c.value > 0 ? in()->GetButtonDown(c.action, 0) : in()->GetNegativeButtonDown(c.action, 0),
        true)
        << KeyName(c.key) << " " << c.action;
    // Up is reported in the frame after the key was let go, and that frame also leaves the key
    // free for the next row.
    input->state.setKey(c.key, false);
    Step();
    EXPECT_EQ(
        c.value > 0 ? in()->GetButtonUp(c.action, -1) : in()->GetNegativeButtonUp(c.action, -1),
        true)
        << KeyName(c.key);
  }
}

TEST_F(ControlFixture, ControllersBecomePlayersInOrderOfArrival) {
  LogCapture cap;
  int connected = 0, disconnected = 0, configured = 0, matchHeard = 0;
  GEI::onControllerConnected = [&] { ++connected; };
  GEI::onControllerDisconnected = [&] { ++disconnected; };
  GEI::onControllerConfigure = [&] { ++configured; };
  MatchServices::onControllerDisconnected.Subscribe([&] { ++matchHeard; });
  // The input is set up on demand by this question, so the configure hook must be in place before
  // it. That is why the count is checked right after.
  EXPECT_TRUE(in()->IsReady());
  EXPECT_EQ(configured, 1);
  EXPECT_FALSE(in()->IsControllerConnected());

  int pads[5];
  for (int i = 0; i < 5; ++i) pads[i] = input->ConnectController("Pad " + std::to_string(i));
  Step();
  EXPECT_TRUE(cap.Contains("GameEngineInput: Controller connected"));
  // The hook reports that controllers arrived in a frame, not how many, so five pads give a single
  // call.
  EXPECT_EQ(connected, 1);  // all five arrived in one frame
  EXPECT_EQ(in()->ConnectedControllersCount(), 5);
  // There are four player places at most. The fifth pad is counted as connected but belongs to
  // nobody and is named in the log.
  EXPECT_EQ(in()->PlayersCount(), 4);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(in()->ControllerOfPlayer(p), pads[p]);
  EXPECT_TRUE(cap.Contains("no player left for controller 'Pad 4'"));
  EXPECT_EQ(in()->GetControllerName(), "Pad 0");
  EXPECT_TRUE(cap.Contains("joystick 'Pad 0'"));

  input->SetButton(pads[2], PadButton::A, true);
  input->SetAxis(pads[2], PadAxis::LeftY, -0.8f);  // stick up
  Step();
  EXPECT_TRUE(in()->GetButtonDown(GEI::kPass, 2));
  EXPECT_FALSE(in()->GetButton(GEI::kPass, 1));
  EXPECT_TRUE(in()->GetButton(GEI::kPass, -1));
  // The stick gives a negative value for up while the action is positive for up, so the sign is
  // turned: -0.8 becomes 0.8.
  EXPECT_FLOAT_EQ(in()->GetAxis(GEI::kMoveVertical, 2), 0.8f);

  // Player 1 leaves: the later ones move up, a new arrival comes last.
  input->DisconnectController(pads[1]);
  Step();
  EXPECT_TRUE(cap.Contains("GameEngineInput: Controller disconnected"));
  EXPECT_EQ(disconnected, 1);
  EXPECT_EQ(matchHeard, 1);
  EXPECT_EQ(in()->ControllerOfPlayer(1), pads[2]);
  // Pads 0, 2, 3 and 4 remain in order of arrival, so the one that had no player before now fills
  // the last place.
  EXPECT_EQ(in()->ControllerOfPlayer(3), pads[4]);
  input->DisconnectController(pads[4]);
  // One pad leaves and another arrives within the same frame. Both hooks must still be called, and
  // the new pad takes the place just freed.
  const int late = input->ConnectController("Late");
  Step();
  EXPECT_EQ(disconnected, 2);
  EXPECT_EQ(connected, 2);
  EXPECT_EQ(in()->ControllerOfPlayer(3), late);
  EXPECT_EQ(in()->GetAxis(GEI::kPass, 7), 0.0f);  // no such player
}

TEST_F(ControlFixture, WithMoreUsersThanControllersTheKeyboardIsUserZerosOwn) {
  const int pad = input->ConnectController();
  input->SetButton(pad, PadButton::A, true);
  input->state.setKey(Key::D, true);
  Step();
  EXPECT_EQ(in()->ControllerOfPlayer(0), pad);
  EXPECT_TRUE(in()->GetButton(GEI::kPass, 0));
  // One controller cannot serve two users, so user 0 is left with the keyboard and the pad moves
  // on to user 1. While there was a single user, both devices served player 0. The held button and
  // key follow the new split without another frame.
  in()->SetUsers(2);
  EXPECT_EQ(in()->ControllerOfPlayer(0), -1);
  EXPECT_EQ(in()->ControllerOfPlayer(1), pad);
  EXPECT_FALSE(in()->GetButton(GEI::kPass, 0));
  EXPECT_TRUE(in()->GetButton(GEI::kPass, 1));
  EXPECT_EQ(in()->GetAxis(GEI::kMoveHorizontal, 0), 1.0f);
  EXPECT_EQ(in()->GetAxis(GEI::kMoveHorizontal, 1), 0.0f);
}

TEST_F(ControlFixture, ForcedOffAnswersNothing) {
  // A key is held and a pad connected below, so the empty answers come from the switch and not
  // from a lack of input.
  in()->forceDisableControllers = true;
  input->state.setKey(Key::D, true);
  input->ConnectController();
  Step();
  EXPECT_FALSE(in()->IsReady());
  EXPECT_EQ(in()->GetAxis(GEI::kMoveHorizontal, 0), 0.0f);
  EXPECT_FALSE(in()->IsControllerConnected());
  EXPECT_EQ(in()->PlayersCount(), 0);
}

TEST_F(ControlFixture, DisabledLayoutSilencesThatPlayersController) {
  const int pad = input->ConnectController();
  input->SetButton(pad, PadButton::B, true);
  Step();
  EXPECT_TRUE(in()->GetButton(GEI::kShoot, 0));
  in()->EnableLayoutForJoystick(0, 0, false, 0);
  // The button stays held throughout, so only the layout switch can change the answer, and it does
  // so without another frame.
  EXPECT_FALSE(in()->GetButton(GEI::kShoot, 0));
  in()->EnableLayoutForJoystick(0, 0, true, -1);
  EXPECT_TRUE(in()->GetButton(GEI::kShoot, 0));
}

TEST_F(ControlFixture, ChangedBindingsAreKeptAndBadOnesFallBack) {
  ASSERT_TRUE(in()->SetBindings(GEI::kPass, {InputBinding::KeyOf(Key::J)}));
  // An unknown action and an empty list are both refused, so an action cannot be left without a
  // binding this way.
  EXPECT_FALSE(in()->SetBindings("Dance", {InputBinding::KeyOf(Key::J)}));
  EXPECT_FALSE(in()->SetBindings(GEI::kPass, {}));
  // Written straight to the store, since the aim is a text that cannot be read as a binding.
  GameStore::SetString(std::string(GEI::kBindingKeyPrefix) + GEI::kShoot, "+key:Nope");
  // Must come before the restart, which reads the saved file and knows nothing of values still in
  // memory.
  ASSERT_TRUE(GameStore::Save());

  // A fresh start reads the store from the file.
  input = new ScriptedInput();
  StartApp(Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
  // The capture starts after the application does and still finds the message, so stored bindings
  // are read when first needed and not at startup.
  LogCapture cap;
  input->state.setKey(Key::J, true);
  input->state.setKey(Key::LeftCtrl, true);
  input->state.setKey(Key::Period, true);
  Step();
  EXPECT_TRUE(in()->GetButton(GEI::kPass, 0));
  // Ctrl is held as well as J, so the pressed action alone would not show which key did it. One
  // binding left shows that the stored list replaces the defaults instead of adding to them.
  EXPECT_EQ(in()->Bindings(GEI::kPass).size(), 1u);  // Ctrl no longer passes
  EXPECT_TRUE(in()->GetButton(GEI::kShoot, 0));      // the default
  EXPECT_TRUE(cap.Contains(
      "GameEngineInput: bad stored binding '+key:Nope' for 'Shoot', using the default"));
  in()->ResetBindings(GEI::kPass);
  EXPECT_GT(in()->Bindings(GEI::kPass).size(), 1u);
  // Going back to the defaults also removes the stored entry, so that a later start does not bring
  // the changed binding back.
  EXPECT_FALSE(GameStore::Has(std::string(GEI::kBindingKeyPrefix) + GEI::kPass));
}

TEST_F(ControlFixture, AnActionHeldAcrossFramesFollowsChangedBindings) {
  // The same action object is used through every change below. It remembers the bindings it looked
  // up, so it has to notice when they are replaced or when the service itself is another one.
  GEI::Action pass{GEI::kPass};
  input->state.setKey(Key::J, true);
  Step();
  EXPECT_FALSE(in()->GetButton(pass, 0));
  ASSERT_TRUE(in()->SetBindings(GEI::kPass, {InputBinding::KeyOf(Key::J)}));
  // J has been held since the last frame and no new one is run, so the answer changes through the
  // bindings alone.
  EXPECT_TRUE(in()->GetButton(pass, 0));
  in()->ResetBindings(GEI::kPass);  // the list it read is gone
  EXPECT_FALSE(in()->GetButton(pass, 0));

  // A service made anew, with J stored again: no list of the old one is read.
  ASSERT_TRUE(in()->SetBindings(GEI::kPass, {InputBinding::KeyOf(Key::J)}));
  input = new ScriptedInput();
  StartApp(Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
  input->state.setKey(Key::J, true);
  Step();
  EXPECT_TRUE(in()->GetButton(pass, 0));
  // For the new service this is the first frame with J held, so it counts as a fresh press
  // although the old service had seen the key too.
  EXPECT_TRUE(in()->GetButtonDown(pass, 0));
}

TEST_F(ControlFixture, ScriptedActionsReachEveryPlayer) {
  // Each step is scheduled for a frame and runs after this loop is over, so the player number is
  // captured by value.
  for (int p = 0; p < 4; ++p)
    input->At(p, [p](ScriptedInput& s) { s.SetAction(p, GEI::kShoot, 1.0f); });
  input->At(2, [](ScriptedInput& s) { s.SetAction(3, GEI::kMoveHorizontal, -0.5f); });
  for (int p = 0; p < 4; ++p) {
    Step();
    EXPECT_TRUE(in()->GetButtonDown(GEI::kShoot, p)) << p;
    // Frame p presses only player p, so the players after it must still be silent. In frame 1, for
    // example, players 2 and 3 are not pressed yet.
    for (int q = p + 1; q < 4; ++q) EXPECT_FALSE(in()->GetButton(GEI::kShoot, q)) << p << q;
  }
  EXPECT_FLOAT_EQ(in()->GetAxis(GEI::kMoveHorizontal, 3), -0.5f);
  // Asked for whichever player, the axis gives the value of the only one that moves it, sign
  // included.
  EXPECT_FLOAT_EQ(in()->GetAxis(GEI::kMoveHorizontal, -1), -0.5f);
}

TEST_F(ControlFixture, MouseStandsInForATouchByDefaultWithoutATouchScreen) {
  using Phase = TouchPoint::Phase;
  EXPECT_TRUE(in()->mouseAsTouch());
  input->state.mousePosition = {100, 200};
  input->state.mouseButtons[0] = true;
  Step();
  ASSERT_EQ(in()->touchCount(), 1);
  EXPECT_EQ(in()->touches()[0].phase, Phase::Began);
  EXPECT_EQ(in()->touches()[0].position, glm::vec2(100, 200));
  Step();
  // The button is still down and the pointer has not moved since the last frame; the next step
  // moves it from 100 to 120 and reports Moved.
  EXPECT_EQ(in()->touches()[0].phase, Phase::Stationary);
  input->state.mousePosition = {120, 200};
  Step();
  EXPECT_EQ(in()->touches()[0].phase, Phase::Moved);
  input->state.mouseButtons[0] = false;
  Step();
  // The end of a touch is still listed for one frame, so that code reading touches can react to
  // it. Only the frame after that has none.
  ASSERT_EQ(in()->touchCount(), 1);
  EXPECT_EQ(in()->touches()[0].phase, Phase::Ended);
  Step();
  EXPECT_EQ(in()->touchCount(), 0);

  in()->SetMouseAsTouch(false);
  input->state.mouseButtons[0] = true;
  Step();
  EXPECT_EQ(in()->touchCount(), 0);
}

TEST_F(ControlFixture, SceneReloadForgetsThePlayers) {
  LogCapture cap;
  const int pad = input->ConnectController();
  Step();
  // Asking for two users moves the pad to player 1, a state that the reload must not carry over.
  in()->SetUsers(2);
  EXPECT_EQ(in()->ControllerOfPlayer(1), pad);
  // The scene builds nothing; it exists only so that there is something to load.
  World::RegisterScene("Empty", [](World&) {});
  app->world().LoadScene("Empty");
  Step();
  EXPECT_TRUE(cap.Contains("GameEngineInput: Scene reload, reinitialize input"));
  // Has to be read before IsReady, which sets the input up again and would hide that it had been
  // dropped.
  EXPECT_FALSE(in()->initialized);
  EXPECT_TRUE(in()->IsReady());
  EXPECT_EQ(in()->ControllerOfPlayer(0), pad);  // back to one user
}

TEST_F(ControlFixture, UiSelectionGoesThroughTheEventSystem) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Fill();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto button = [&](const char* name) {
    GameObject* o = GameObject::Create(name, canvas);
    o->AddComponent<RectTransform>();
    o->AddComponent<Button>();
    return o;
  };
  GameObject *a = button("A"), *b = button("B"), *c = button("C");
  GameObject* child = GameObject::Create("Label", b);
  // Together with the inactive C this makes two buttons that the search below has to pass over.
  b->GetComponent<Button>()->interactable = false;
  c->SetActive(false);
  // Takes the first entry that can be used: null, the inactive C and the B that is not
  // interactable are skipped, which leaves A.
  in()->SelectObject({nullptr, c, b, a});
  EXPECT_EQ(in()->currentSelectedGameObject(), a);
  Step();
  // The new selection is reported for a single frame and is null in the next, while lastSelected
  // keeps it.
  EXPECT_EQ(in()->selectedInThisFrame(), a);
  Step();
  EXPECT_EQ(in()->selectedInThisFrame(), nullptr);
  EXPECT_EQ(in()->lastSelected(), a);

  // With true the change waits for the next frame, so A is still selected until the step. Naming
  // an object directly also selects B, which the search above passed over.
  in()->Select(b, true);
  EXPECT_EQ(in()->currentSelectedGameObject(), a);
  Step();
  EXPECT_EQ(in()->currentSelectedGameObject(), b);
  EXPECT_TRUE(in()->IsObjectSelected(b, false));
  EXPECT_FALSE(in()->IsObjectSelected(canvas, false));
  // The second argument lets a selected object further down count for its parents, so the canvas
  // counts while B is selected. It does not work downwards: the label inside B is not selected.
  EXPECT_TRUE(in()->IsObjectSelected(canvas, true));
  EXPECT_FALSE(in()->IsObjectSelected(child, true));
  in()->SelectObject_(a);
  EXPECT_TRUE(in()->IsObjectSelected(a, false));
  in()->SendNavigationEvents(false);
  EXPECT_FALSE(EventSystem::current()->sendNavigationEvents);
}
