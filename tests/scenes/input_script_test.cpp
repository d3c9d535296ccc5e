// The input script's lines: what each one means, and every bad line named
// with its number before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"

namespace {
using Kind = InputScriptEvent::Kind;

// One script holds a line of nearly every kind, out of time order, with a comment, a blank line,
// trailing comments and a final \r\n, so one parse covers both the grammar and the sorting.
TEST(InputScript, EveryKindOfLineReadsAsWritten) {
  std::vector<std::string> errors;
  auto events = InputScript::Parse(
      "# a comment line\n"
      "\n"
      "at 14.5 key tap Return            # trailing comment\n"
      "at 1 key down Escape\n"
      "at 1.5 key up F12\n"
      "at 20 controller add 1\n"
      "at 21 button tap a 1\n"
      "at 21.5 button down start\n"
      "at 22 axis leftx -0.8 1\n"
      "at 23 click 640 360\n"
      "at 24 text \"PLAYER \\\"ONE\\\" #1\"\n"
      "at 30 screenshot shots/menu.png\n"
      "at 31 controller remove 1\n"
      "at 90 quit\r\n",
      &errors);
  ASSERT_TRUE(events) << (errors.empty() ? "" : errors.front());
  // The comment and the blank line yield no event, so fourteen lines give twelve. This has to be
  // an ASSERT because the checks below index up to e[11].
  ASSERT_EQ(events->size(), 12u);
  const auto& e = *events;
  // In time order, whatever the order of the lines.
  EXPECT_EQ(e[0].kind, Kind::KeyDown);
  EXPECT_EQ(e[0].key, Key::Escape);
  // Times become frame numbers at 60 frames a second: 1 s is frame 60 here, and 14.5 s is frame
  // 870 for the tap below.
  EXPECT_EQ(e[0].frame, 60);
  EXPECT_EQ(e[1].kind, Kind::KeyUp);
  EXPECT_EQ(e[1].key, Key::F12);
  EXPECT_EQ(e[2].kind, Kind::KeyTap);
  EXPECT_EQ(e[2].key, Key::Return);
  EXPECT_EQ(e[2].frame, 870);
  // Line numbers count comments and blank lines too: the tap is the first event written but stands
  // on the third line, and it keeps that number after sorting.
  EXPECT_EQ(e[2].line, 3);
  EXPECT_EQ(e[3].kind, Kind::ControllerAdd);
  EXPECT_EQ(e[3].slot, 1);
  EXPECT_EQ(e[4].kind, Kind::ButtonTap);
  EXPECT_EQ(e[4].button, PadButton::A);
  EXPECT_EQ(e[4].slot, 1);
  EXPECT_EQ(e[5].button, PadButton::Start);
  EXPECT_EQ(e[5].slot, 0);  // the default slot
  EXPECT_EQ(e[6].kind, Kind::Axis);
  EXPECT_EQ(e[6].axis, PadAxis::LeftX);
  EXPECT_FLOAT_EQ(e[6].value, -0.8f);
  EXPECT_EQ(e[7].kind, Kind::Click);
  EXPECT_EQ(e[7].position, glm::vec2(640, 360));
  EXPECT_EQ(e[8].kind, Kind::Text);
  EXPECT_EQ(e[8].text, "PLAYER \"ONE\" #1");  // a # inside quotes is text
  EXPECT_EQ(e[9].kind, Kind::Screenshot);
  EXPECT_EQ(e[9].text, "shots/menu.png");
  EXPECT_EQ(e[10].kind, Kind::ControllerRemove);
  EXPECT_EQ(e[11].kind, Kind::Quit);
}

TEST(InputScript, BadLinesAreNamedWithTheirNumbers) {
  struct Case {
    const char* line;
    const char* why;
  };
  // Each row pairs a faulty line with a fragment of its message, so the rest of the wording can
  // change without breaking the test.
  const Case cases[] = {
      {"key tap Return", "a line reads 'at SECONDS EVENT ...'"},
      {"at -1 quit", "the time must be seconds"},
      {"at soon quit", "the time must be seconds"},
      {"at nan quit", "the time must be seconds"},
      {"at 1 key press Return", "key tap, key down or key up"},
      {"at 1 key tap NoSuchKey", "no key named 'NoSuchKey'"},
      {"at 1 key tap", "needs more words"},
      {"at 1 key tap a b", "too many words"},
      {"at 1 button tap z", "no controller button named 'z'"},
      {"at 1 button tap a 4", "the player slot must be 0 to 3"},
      {"at 1 axis leftx 2", "an axis value is -1 to 1"},
      {"at 1 axis sideways 0.5", "no controller axis named 'sideways'"},
      {"at 1 controller plug 1", "controller add or controller remove"},
      {"at 1 click 640", "needs more words"},
      {"at 1 click -5 10", "two pixel numbers"},
      {"at 1 text \"open", "the quoted text is not closed"},
      {"at 1 screenshot", "takes one (quoted) word"},
      {"at 1 quit now", "too many words"},
      {"at 1 jump", "no event 'jump'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    // A good line and a comment come first, which puts the faulty line third and shows that
    // comments count towards the number.
    const std::string script = std::string("at 0 key tap Return\n# fine\n") + c.line + "\n";
    EXPECT_FALSE(InputScript::Parse(script, &errors));
    // Exactly one error also proves that the two lines before it are accepted. It stops the case
    // here because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
  }
  // Every bad line is reported, not only the first.
  std::vector<std::string> errors;
  EXPECT_FALSE(InputScript::Parse("at 1 jump\nat 2 quit\nat x quit\n", &errors));
  EXPECT_EQ(errors.size(), 2u);
}

// Each Poll advances the input by one frame, so the number of Poll calls decides which events have
// happened; adding or dropping one shifts every later check.
TEST(InputScript, TapsAndClicksLastOneFrameAndControllersFollowTheirSlots) {
  std::vector<std::string> errors;
  auto events = InputScript::Parse(
      "at 0 key tap Return\n"
      "at 0 controller add 2\n"
      "at 0.05 button tap b 2\n"
      "at 0.05 axis lefty 0.5 2\n"
      "at 0.1 click 10 20\n"
      "at 0.1 text \"hi\"\n"
      "at 0.2 controller remove 2\n",
      &errors);
  ASSERT_TRUE(events);
  ScriptedInput input;
  // Scheduled before the first Poll, so time 0 falls on frame 0.
  InputScript::Schedule(input, *events);
  InputState s;
  AppEvents ev;
  input.Poll(s, ev);  // frame 0
  EXPECT_TRUE(s.key(Key::Return));
  ASSERT_EQ(s.controllers.size(), 1u);
  // Kept now because the controller has left the list by the time its removal is checked.
  const int pad = s.controllers[0].instanceId;
  input.Poll(s, ev);  // frame 1
  EXPECT_FALSE(s.key(Key::Return));
  input.Poll(s, ev);
  input.Poll(s, ev);  // frame 3: 0.05 s
  EXPECT_TRUE(s.controllers[0].buttons[static_cast<int>(PadButton::B)]);
  EXPECT_FLOAT_EQ(s.controllers[0].axes[static_cast<int>(PadAxis::LeftY)], 0.5f);
  input.Poll(s, ev);
  EXPECT_FALSE(s.controllers[0].buttons[static_cast<int>(PadButton::B)]);
  EXPECT_FLOAT_EQ(s.controllers[0].axes[static_cast<int>(PadAxis::LeftY)], 0.5f);  // held
  for (int f = 5; f <= 6; ++f) input.Poll(s, ev);                                  // frame 6: 0.1 s
  EXPECT_TRUE(s.mouseButtons[0]);
  EXPECT_EQ(s.mousePosition, glm::vec2(10, 20));
  EXPECT_EQ(s.text, "hi");
  input.Poll(s, ev);
  EXPECT_FALSE(s.mouseButtons[0]);
  EXPECT_EQ(s.text, "");
  // 0.2 s at 60 frames a second is frame 12, so the loop stops on the very frame of the removal.
  for (int f = 8; f <= 12; ++f) input.Poll(s, ev);  // frame 12: 0.2 s
  EXPECT_TRUE(s.controllers.empty());
  ASSERT_EQ(ev.controllersRemoved.size(), 1u);
  EXPECT_EQ(ev.controllersRemoved[0], pad);
}
TEST(InputScript, AScriptScheduledLaterDrivesTheControllersOfAnEarlierOne) {
  // Tests feed a run script by script; slot 1 stays the same controller.
  std::vector<std::string> errors;
  auto first = InputScript::Parse("at 0 controller add 1\nat 0 controller add 0\n", &errors);
  auto later = InputScript::Parse(
      "at 0 button down a 1\n"
      "at 0 axis leftx -0.5 0\n"
      "at 0 controller add 1    # already there: no second one\n"
      "at 0.05 controller remove 1\n",
      &errors);
  ASSERT_TRUE(first && later);
  ScriptedInput input;
  InputScript::Schedule(input, *first);
  InputState s;
  AppEvents ev;
  input.Poll(s, ev);
  ASSERT_EQ(s.controllers.size(), 2u);
  // Slot 1 was added first, so it comes first in the list: the index follows the order of adding,
  // not the slot number.
  const int slot1 = s.controllers[0].instanceId;
  // One frame has already been polled, so the later script's times count from here: its time 0
  // shows on the next Poll, and 0.05 s comes three frames after that.
  InputScript::Schedule(input, *later);
  input.Poll(s, ev);
  // Still two, since adding to an occupied slot changes nothing.
  ASSERT_EQ(s.controllers.size(), 2u);
  EXPECT_TRUE(s.controllers[0].buttons[static_cast<int>(PadButton::A)]);
  EXPECT_FALSE(s.controllers[1].buttons[static_cast<int>(PadButton::A)]);
  EXPECT_FLOAT_EQ(s.controllers[1].axes[static_cast<int>(PadAxis::LeftX)], -0.5f);
  for (int f = 2; f <= 4; ++f) input.Poll(s, ev);
  ASSERT_EQ(s.controllers.size(), 1u);
  // With slot 1 gone, slot 0's controller moves up to index 0, so the id must differ from the one
  // saved.
  EXPECT_NE(s.controllers[0].instanceId, slot1);
}
}  // namespace
