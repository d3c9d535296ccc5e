/*
 * Checks layout, clicks, keyboard focus and the slider on an Application fed by scripted input.
 * Each test builds widgets under one canvas, changes the input state or the screen size, and reads
 * the result from the widgets or from the current EventSystem. A click or a key tap takes two
 * steps, one with the state down and one with it up, so that both edges are seen. The layout tests
 * need no step, because screenRect answers for the present screen size.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {
struct UiFixture : ::testing::Test {
  UiFixture() {
    Screen::Set(1920, 1080, 96, false);
    // The Application takes ownership through the unique_ptr below. This raw pointer stays behind
    // for scripting the input and is good for as long as app lives.
    input = new ScriptedInput();
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>()->Fill();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // Places a 300 by 100 button by its centre, with pos as the offset from the parent's centre, y
  // upwards. Without a parent it goes directly under the canvas.
  Button* AddButton(const char* name, glm::vec2 pos, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvasObj);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = {300, 100};
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }
  std::unique_ptr<Application> app;
  ScriptedInput* input;
  GameObject* canvasObj;
};
}  // namespace

TEST_F(UiFixture, LayoutFollowsAnchorsPivotAndCanvasScale) {
  Button* b = AddButton("Play", {100, -50});
  Rect r = b->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.x, 960 + 100 - 150);
  EXPECT_FLOAT_EQ(r.y, 540 - 50 - 50);
  Screen::Set(960, 540, 96, false);  // half the reference size: everything halves
  r = b->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.width, 150);
  // Offset and size both halve: 480 + 50 - 75 = 455, against 910 at full size.
  EXPECT_FLOAT_EQ(r.x, 480 + 50 - 75);
}

TEST_F(UiFixture, DeepChainsPlaceEveryLevelInItsParentAndNearestCanvas) {
  Screen::Set(960, 540, 96, false);  // the canvas scales by a half
  // Each level steps (2, 4) canvas units from its parent's centre. A canvas
  // inside the chain starts again from the whole screen, at its own scale.
  auto chain = [](GameObject* top, int depth) {
    GameObject* o = top;
    for (int i = 0; i < depth; ++i) {
      o = GameObject::Create("Level", o);
      o->AddComponent<RectTransform>()->anchoredPosition = {2, 4};
    }
    return o->GetComponent<RectTransform>();
  };
  // At half scale a level adds 1 pixel across and 2 up, so depth 40 centres on (520, 350). The
  // width of 50 is a default size of 100 units, halved.
  for (int depth : {1, 31, 32, 33, 40, 70}) {
    SCOPED_TRACE(depth);
    Rect r = chain(canvasObj, depth)->screenRect();
    EXPECT_FLOAT_EQ(r.center().x, 480.0f + depth);
    EXPECT_FLOAT_EQ(r.center().y, 270.0f + 2.0f * depth);
    EXPECT_FLOAT_EQ(r.width, 50.0f);
  }
  RectTransform* mid = chain(canvasObj, 10);
  // The multiplier brings the half scale back to 1, so a level now adds 2 and 4 pixels, and the
  // ten levels above the inner canvas no longer count.
  mid->gameObject()->AddComponent<Canvas>()->scaleMultiplier = 2.0f;
  for (int depth : {1, 40}) {
    SCOPED_TRACE(depth);
    Rect r = chain(mid->gameObject(), depth)->screenRect();
    EXPECT_FLOAT_EQ(r.center().x, 480.0f + 2.0f * depth);
    EXPECT_FLOAT_EQ(r.center().y, 270.0f + 4.0f * depth);
    EXPECT_FLOAT_EQ(r.width, 100.0f);
  }
}

TEST_F(UiFixture, ClickPressesTheTopmostInteractableButton) {
  int under = 0, over = 0;
  AddButton("Under", {0, 0})->onClick.push_back([&] { ++under; });
  Button* top = AddButton("Over", {0, 0});
  top->onClick.push_back([&] { ++over; });
  auto click = [&](glm::vec2 p) {
    input->state.mousePosition = p;
    input->state.mouseButtons[0] = true;
    app->Step();
    input->state.mouseButtons[0] = false;
    app->Step();
  };
  click({960, 540});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(EventSystem::current()->currentSelected(), top);
  // A group that is not interactable lets nothing through to its buttons.
  top->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  click({960, 540});
  EXPECT_EQ(over, 1);
  click({10, 10});  // nothing there
  // Still one in total: the dead button on top did not let its click fall through to the one under
  // it.
  EXPECT_EQ(over + under, 1);
}

TEST_F(UiFixture, KeyboardNavigationAndSubmit) {
  Button* a = AddButton("A", {0, 200});
  Button* b = AddButton("B", {0, 0});
  Button* c = AddButton("C", {400, 0});
  int pressed = 0;
  c->onClick.push_back([&] { ++pressed; });
  a->Select();
  auto tap = [&](Key k) {
    input->state.setKey(k, true);
    app->Step();
    input->state.setKey(k, false);
    app->Step();
  };
  tap(Key::Down);
  EXPECT_EQ(EventSystem::current()->currentSelected(), b);
  tap(Key::Right);
  EXPECT_EQ(EventSystem::current()->currentSelected(), c);
  tap(Key::Return);
  EXPECT_EQ(pressed, 1);
  c->navigation = Selectable::Navigation::Vertical;
  tap(Key::Left);
  EXPECT_EQ(EventSystem::current()->currentSelected(), c) << "vertical navigation ignores left";
}

TEST_F(UiFixture, HeldDirectionRepeatsAndSliderTakesLeftRight) {
  GameObject* go = GameObject::Create("Volume", canvasObj);
  go->AddComponent<RectTransform>();
  auto* s = go->AddComponent<Slider>();
  s->SetValue(0.5f);
  s->Select();
  input->state.setKey(Key::Right, true);
  // From 0.5 the first move and the repeats, a tenth each, would go past 1.0 within the second, so
  // the value has to stop at the end of its range.
  app->StepFrames(60);  // a second: the first move, then repeats after 0.4 s
  input->state.setKey(Key::Right, false);
  app->Step();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  bool cancelled = false;
  EventSystem::current()->onCancel.push_back([&] { cancelled = true; });
  input->state.setKey(Key::Escape, true);
  app->Step();
  EXPECT_TRUE(cancelled);
}
