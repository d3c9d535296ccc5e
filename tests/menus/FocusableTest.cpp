/*
 * Checks when a focusable lights up and what it lights. Selection and highlight are separate: the
 * input service holds the selected object, while isSelected and the colours follow only when a
 * controller is connected or a key has made the focus visible. The fixture opens a menu with two
 * buttons and counts the onSelect calls of the first. Tests then select objects directly or by key
 * and compare the label, the "Focus" child and the counter. The flash formula is also tested
 * alone, at chosen times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MenuFixture.h"

namespace {
// Play sits at y 0 and Quit at -100, so the Down key moves the focus from the first to the second.
struct FocusFixture : MenuFixture {
  void SetUp() override {
    MenuFixture::SetUp();
    menu = MakeMenu("A");
    button = AddButton(menu->gameObject(), "Play", {0, 0});
    other = AddButton(menu->gameObject(), "Quit", {0, -100});
    manager->ShowMenu(menu, true, 0);
    ASSERT_TRUE(UntilOpened(menu));
    focus = button->GetComponent<GameEngineFocusable>();
    // Hooked up after the menu has opened, so selects counts nothing that happened during opening.
    focus->onSelect.push_back([this] { ++selects; });
    label = button->gameObject()->FindChild("labelPlay")->GetComponent<Text>();
    frame = button->gameObject()->FindChild("Focus");
  }
  RecordingMenu* menu = nullptr;
  Button* button = nullptr;
  Button* other = nullptr;
  GameEngineFocusable* focus = nullptr;
  Text* label = nullptr;
  GameObject* frame = nullptr;
  int selects = 0;
};
}  // namespace

TEST_F(FocusFixture, DefaultsComeFromDefs) {
  // A bare focusable with no object around it, so these are the values of the fields themselves.
  GameEngineFocusable f;
  EXPECT_TRUE(f.highlightText);
  EXPECT_FALSE(f.highlightImage);
  EXPECT_FALSE(f.activateFocusObject);
  EXPECT_TRUE(f.flashFocusText && f.flashFocusImage && f.flashFocusObject);
  EXPECT_FLOAT_EQ(f.flashMin, 0.3f);
  EXPECT_FLOAT_EQ(f.flashSpeed, 6.0f);
  EXPECT_FLOAT_EQ(f.flashMultiplier, 0.3f);
  EXPECT_EQ(f.colorNormal, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(f.colorFocus, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(f.isSelected);
}

TEST_F(FocusFixture, ListsFollowTheSwitches) {
  // The button built by the fixture: its own image is not listed, its caption is,
  // and the "Focus" child is its focus object.
  EXPECT_EQ(focus->listTextObjects, std::vector<Text*>{label});
  // highlightImage is off by default, so the button's own image stays out of the list.
  EXPECT_TRUE(focus->listImageObjects.empty());
  EXPECT_EQ(focus->listFocusObjects, std::vector<GameObject*>{frame});

  struct Case {
    const char* what;
    bool highlightText, explicitText, highlightImage, activate, explicitObject;
    std::size_t texts, images;
    bool focusChild, explicitChild;
  };
  // Each element has two captions, a and b, and the children "Focus" and "Glow". With text on and
  // no list given, both captions count, hence 2; an explicit list holds just a, hence 1. With
  // activation on, the child called "Focus" is picked, unless Glow is listed, which then replaces
  // it.
  const Case cases[] = {
      {"text switched off", false, false, false, false, false, 0, 0, false, false},
      {"explicit texts win", true, true, false, false, false, 1, 0, false, false},
      {"explicit texts even when off", false, true, false, false, false, 1, 0, false, false},
      {"images: its own image", false, false, true, false, false, 0, 1, false, false},
      {"focus object by name", true, false, false, true, false, 2, 0, true, false},
      {"explicit focus objects win", true, false, false, true, true, 2, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = GameObject::Create("Element", menu->gameObject());
    // Kept inactive until the switches are set, so the focusable first wakes with the settings of
    // this case.
    o->SetActive(false);
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    GameObject* a = GameObject::Create("a", o);
    Text* ta = a->AddComponent<Text>();
    GameObject::Create("b", o)->AddComponent<Text>();
    GameObject* f = GameObject::Create("Focus", o);
    GameObject* extra = GameObject::Create("Glow", o);
    auto* g = o->AddComponent<GameEngineFocusable>();
    g->highlightText = c.highlightText;
    if (c.explicitText) g->highlightTextObjects = {ta};
    g->highlightImage = c.highlightImage;
    g->activateFocusObject = c.activate;
    if (c.explicitObject) g->activableObjects = {extra};
    o->SetActive(true);  // created now, with its children
    EXPECT_EQ(g->listTextObjects.size(), c.texts);
    EXPECT_EQ(g->listImageObjects.size(), c.images);
    // The two checks compare whole lists. Where both are expected false, the list is neither
    // exactly Focus nor exactly Glow.
    EXPECT_EQ(g->listFocusObjects == std::vector<GameObject*>{f}, c.focusChild);
    EXPECT_EQ(g->listFocusObjects == std::vector<GameObject*>{extra}, c.explicitChild);
  }
}

TEST_F(FocusFixture, NoHighlightWithoutAController) {
  ASSERT_FALSE(in()->IsControllerConnected());
  // The selection itself works without a controller; ten frames later there is still no highlight
  // and no onSelect.
  in()->SelectObject_(button->gameObject());
  Step(10);
  EXPECT_EQ(selected(), button->gameObject());
  EXPECT_FALSE(focus->isSelected);
  EXPECT_EQ(selects, 0);
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_EQ(label->color, focus->colorNormal);
}

TEST_F(FocusFixture, ControllerFocusHighlightsAndFlashes) {
  input->ConnectController();
  Step();
  ASSERT_TRUE(in()->IsControllerConnected());
  in()->SelectObject_(button->gameObject());
  // No frame is stepped after the selection: the highlight has to be there at once.
  EXPECT_TRUE(focus->isSelected);
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(frame->activeSelf());
  // Just red, green and blue are compared, because the alpha belongs to the flash.
  EXPECT_EQ(glm::vec3(label->color), glm::vec3(focus->colorFocus));

  // The flash follows real time, also while the game is paused.
  Time::setTimeScale(0.0f);
  // The two start at the wrong ends of the range, so the first sample replaces both.
  float lo = 1, hi = 0;
  // At speed 6 one flash takes 2π/6, about 1.05 seconds. Ninety frames are 1.5 seconds, enough to
  // pass both the dimmest and the brightest point.
  for (int i = 0; i < 90; ++i) {
    Step();
    const float expect = focus->FlashLevel(Time::realtimeSinceStartup()) * focus->flashMultiplier;
    ASSERT_NEAR(label->color.a, expect, 1e-5f);
    ASSERT_NEAR(frame->GetComponent<Image>()->color.a, expect, 1e-5f);
    lo = std::min(lo, label->color.a);
    hi = std::max(hi, label->color.a);
  }
  // The time scale is global, so it is put back before the rest of the test steps on.
  Time::setTimeScale(1.0f);
  // The level runs from 0.3 to 1.3 and is multiplied by 0.3, so alpha stays between 0.09 and 0.39,
  // a full swing of 0.30.
  EXPECT_GE(lo, 0.09f - 1e-5f);
  EXPECT_LE(hi, 0.39f + 1e-5f);
  EXPECT_GT(hi - lo, 0.25f);  // more than a second: nearly the full swing
  // The frame keeps the colour AddButton gave it and flashes in alpha alone, unlike the label,
  // which takes colorFocus.
  EXPECT_EQ(glm::vec3(frame->GetComponent<Image>()->color), glm::vec3(1, 0.8f, 0.2f));

  in()->SelectObject_(other->gameObject());
  EXPECT_FALSE(focus->isSelected);
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_EQ(label->color, focus->colorNormal);
  EXPECT_TRUE(other->GetComponent<GameEngineFocusable>()->isSelected);

  // Disabled: no longer selected, the highlight goes.
  auto* f2 = other->GetComponent<GameEngineFocusable>();
  f2->setEnabled(false);
  EXPECT_FALSE(f2->isSelected);
  EXPECT_FALSE(other->gameObject()->FindChild("Focus")->activeSelf());
}

TEST(FocusFlash, LevelFollowsTheFormula) {
  GameEngineFocusable f;
  const double quarter = (std::numbers::pi / 2) / 6.0;  // sin = 1 after a quarter turn at speed 6
  struct Case {
    double t;
    float level;
  };
  // The points fit flashMin + (1 + sin(speed * t)) / 2 with flashMin 0.3: sine 0 gives 0.8, sine 1
  // gives 1.3, sine -1 gives 0.3, and a full turn is back at 0.8.
  const Case cases[] = {{0.0, 0.8f}, {quarter, 1.3f}, {3 * quarter, 0.3f}, {4 * quarter, 0.8f}};
  for (const Case& c : cases) EXPECT_NEAR(f.FlashLevel(c.t), c.level, 1e-5f) << c.t;
}

TEST_F(FocusFixture, InvokeButtonClickPressesTheButton) {
  int clicks = 0;
  button->onClick.push_back([&] { ++clicks; });
  GameEngineFocusable::InvokeButtonClick(button);
  // A null button is accepted and does nothing, so the count stays at one.
  GameEngineFocusable::InvokeButtonClick(nullptr);
  EXPECT_EQ(clicks, 1);
}

// On a desktop the keyboard moves the focus too: it must be seen without a
// controller. The mouse takes over again when it moves or clicks.
TEST_F(FocusFixture, KeysShowTheFocusUntilTheMouseMoves) {
  ASSERT_FALSE(in()->IsControllerConnected());
  in()->SelectObject_(button->gameObject());
  Step();
  // The starting point: selected, but not shown, since no key has been pressed yet.
  ASSERT_FALSE(focus->isSelected);
  Tap(Key::F1);  // any key shows the focus that is already there
  EXPECT_TRUE(focus->isSelected);
  EXPECT_TRUE(frame->activeSelf());
  // Revealing a focus that was already there counts as one selection.
  EXPECT_EQ(selects, 1);
  Tap(Key::Down);  // and follows it
  EXPECT_EQ(selected(), other->gameObject());
  EXPECT_FALSE(focus->isSelected);
  EXPECT_TRUE(other->GetComponent<GameEngineFocusable>()->isSelected);

  input->state.mousePosition += glm::vec2(5, 5);
  Step();
  // Play is selected again after the mouse has moved; selects staying at 1 below shows that this
  // did not count as a visible focus.
  in()->SelectObject_(button->gameObject());
  Step(3);
  EXPECT_FALSE(focus->isSelected);  // a pointer's focus shows no highlight
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_EQ(selects, 1);
}
