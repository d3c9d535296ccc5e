// The button queries of one joypad and of the current one. Button 0 is
// either button, 1 pass, 2 shoot.
#include "match/Joypad.h"

namespace {
// Runs the test on the counter that button selects; a number other than 1 or 2 asks both.
template <class Test>
bool Either(const JoypadData& d, int button, Test test) {
  if (button == 1) return test(d.button1);
  if (button == 2) return test(d.button2);
  // Each counter is tested by itself: with one at 1 and the other at 5, button 0 counts as just
  // pressed and as held.
  return test(d.button1) || test(d.button2);
}
}  // namespace

bool JoypadData::ButtonPushStart(int button) const {
  return Either(*this, button, [](int32_t s) { return s == Joypad::PUSH_START; });
}
bool JoypadData::ButtonPushAfterStart(int button) const {
  return Either(*this, button, [](int32_t s) { return s > Joypad::PUSH_START; });
}
bool JoypadData::ButtonPushEnd(int button) const {
  // Every negative value counts, so a release stays visible while its counter fades from -1 to -4.
  return Either(*this, button, [](int32_t s) { return s < 0; });
}

bool Joypad::ButtonPushStart(int button) const {
  return data[currentJoypad].ButtonPushStart(button);
}
bool Joypad::ButtonPushAfterStart(int button) const {
  return data[currentJoypad].ButtonPushAfterStart(button);
}
bool Joypad::ButtonPushEnd(int button) const {
  return data[currentJoypad].ButtonPushEnd(button);
}
