// The drawn on-screen joypad: shown on a touch screen as the setting says,
// and the touch regions are where it is drawn.
#include <gtest/gtest.h>

#include "HudKeyboardFixture.h"
#include "control/JoypadInput.h"
#include "hud/MenuPause.h"
#include "platform/ui/RectTransform.h"
#include "profile/GameStore.h"

namespace {
class HudControlsTest : public HudKeyboardFixture {
 protected:
  void SetUp() override {
    touch = true;
    HudKeyboardFixture::SetUp();
  }
  static GameObject* Part(const char* name) { return GameObject::Find(name); }
  // A touch at an element's centre (touches count from the top left).
  glm::vec2 At(const char* name) {
    const Rect r = Part(name)->GetComponent<RectTransform>()->screenRect();
    return {r.center().x, 720.0f - r.center().y};
  }
};

TEST_F(HudControlsTest, ShownOnTouchScreensUntilHidden) {
  app->StepFrames(60);
  for (const char* name : {"joyBack", "button1go", "button2go"}) {
    ASSERT_NE(Part(name), nullptr) << name;
    EXPECT_TRUE(Part(name)->activeInHierarchy()) << name;
  }
  hud->menuPause->OnControlsClicked();
  app->StepFrames(2);
  for (const char* name : {"joyBack", "button1go", "button2go"})
    EXPECT_FALSE(Part(name)->activeInHierarchy()) << name;
  EXPECT_FALSE(GameStore::GetBool("ShowControls", true));
}

TEST_F(HudControlsTest, TouchesOnTheDrawnButtonsPressThem) {
  app->StepFrames(300);
  Joypad* joypad = hud->joypad;
  ASSERT_NE(joypad, nullptr);
  const struct {
    const char* element;
    int32_t JoypadData::*button;
  } buttons[] = {{"button1go", &JoypadData::button1}, {"button2go", &JoypadData::button2}};
  long long id = 1;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.element);
    input->BeginTouch(id, At(b.element));
    Step();
    EXPECT_GT(joypad->data[0].*b.button, 0);
    input->EndTouch(id);
    Step();
    EXPECT_LE(joypad->data[0].*b.button, 0);  // released (the match may take it at once)
    app->StepFrames(10);
    ++id;
  }
  // The stick: a touch right of the base's centre steers right.
  glm::vec2 p = At("joyBack");
  p.x += 60.0f;
  input->BeginTouch(id, p);
  Step();
  EXPECT_GT(joypad->data[0].joy.x, 0.3f);
  EXPECT_NEAR(joypad->data[0].joy.y, 0.0f, 0.05f);
  input->EndTouch(id);
  Step();
}
}  // namespace
