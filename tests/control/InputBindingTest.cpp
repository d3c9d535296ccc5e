/*
 * Checks the text form of input bindings and how one binding reads an input state. Parse yields an
 * optional list, so the tests look for a value before they compare its entries with ones built by
 * KeyOf, ButtonOf and AxisOf. No fixture is needed, because the input state and the controller are
 * filled in by hand.
 */
#include <gtest/gtest.h>

#include "control/GameEngineInput.h"
#include "control/InputBinding.h"

TEST(InputBindingTest, EveryDefaultSurvivesTheStoredText) {
  for (const std::string& action : GameEngineInput::ActionNames()) {
    const auto defaults = GameEngineInput::DefaultBindings(action);
    ASSERT_FALSE(defaults.empty()) << action;
    const auto parsed = InputBinding::Parse(InputBinding::Format(defaults));
    ASSERT_TRUE(parsed) << action;
    EXPECT_EQ(*parsed, defaults) << action;
  }
}

TEST(InputBindingTest, ParsesSignsAndSources) {
  // Two spaces or a tab separate entries as well as one space does, and the sign becomes the
  // direction.
  const auto b = InputBinding::Parse("-key:A  +pad:DPadRight\t-axis:LeftY");
  ASSERT_TRUE(b);
  ASSERT_EQ(b->size(), 3u);
  EXPECT_EQ((*b)[0], InputBinding::KeyOf(Key::A, -1));
  EXPECT_EQ((*b)[1], InputBinding::ButtonOf(PadButton::DPadRight));
  EXPECT_EQ((*b)[2], InputBinding::AxisOf(PadAxis::LeftY, -1));
}

TEST(InputBindingTest, RejectsMalformedText) {
  // One bad entry spoils the whole text: "+key:A junk" starts well and still gives nothing.
  for (const char* text : {"", "   ", "key:A", "+key:", "+key:NoSuchKey", "+stick:LeftX", "+pad:Z",
                           "+axis:LeftZ", "+key:A junk", "*key:A", "+keyA", "+key:Unknown"})
    EXPECT_FALSE(InputBinding::Parse(text)) << "'" << text << "'";
}

TEST(InputBindingTest, ReadsKeysOnlyWithKeyboardMapsAndClampsAxes) {
  InputState s;
  s.setKey(Key::D, true);
  ControllerState pad;
  pad.axes[static_cast<int>(PadAxis::LeftY)] = 0.7f;
  pad.buttons[static_cast<int>(PadButton::A)] = true;
  EXPECT_EQ(InputBinding::KeyOf(Key::D).Read(s, &pad, true), 1.0f);
  // The last argument switches the keyboard off, so the held key reads 0.
  EXPECT_EQ(InputBinding::KeyOf(Key::D).Read(s, &pad, false), 0.0f);
  EXPECT_FLOAT_EQ(InputBinding::AxisOf(PadAxis::LeftY, -1).Read(s, &pad, true), -0.7f);
  EXPECT_EQ(InputBinding::ButtonOf(PadButton::A, -1).Read(s, &pad, true), -1.0f);
  // Without a controller a button reads 0.
  EXPECT_EQ(InputBinding::ButtonOf(PadButton::A).Read(s, nullptr, true), 0.0f);
}
