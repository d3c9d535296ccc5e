// The controls page's model: rows, what they show, and rebinding with swaps.
#include <gtest/gtest.h>

#include <algorithm>

#include "ControlFixture.h"
#include "control/InputRebinding.h"

namespace {
using InputRebinding::Device;
namespace IR = InputRebinding;
constexpr Device K = Device::Keyboard;
constexpr Device P = Device::Controller;

int Row(const char* id) {
  return IR::RowOf(id);
}
int Code(Key k) {
  return static_cast<int>(k);
}
int Code(PadButton b) {
  return static_cast<int>(b);
}
// Inputs returns plain codes in binding order, so the expected keys are converted to the same form
// and must be listed in that order.
std::vector<int> Keys(std::initializer_list<Key> keys) {
  std::vector<int> out;
  for (Key k : keys) out.push_back(Code(k));
  return out;
}
}  // namespace

TEST_F(ControlFixture, TheRowsShowTheBuiltInInputs) {
  struct Case {
    const char* row;
    Device device;
    const char* text;
  };
  const Case cases[] = {
      {"MoveUp", K, "W / UP"},
      {"MoveDown", P, "D-PAD DOWN / LEFT STICK"},
      {"Pass", K, "LEFT CTRL / RIGHT CTRL / COMMA"},
      {"Shoot", P, "B / X"},
      {"Submit", K, "RETURN / KEYPAD ENTER / SPACE"},
      {"PageRight", P, "RIGHT SHOULDER"},
      {"MenuLeft", K, "LEFT"},
  };
  for (const Case& c : cases) {
    ASSERT_GE(Row(c.row), 0) << c.row;
    EXPECT_EQ(IR::Describe(*in(), Row(c.row), c.device), c.text) << c.row;
  }
  // Every row names an action of the input service and reads somewhere.
  for (const IR::Row& r : IR::Rows()) {
    // Rows name their action by text, so a misspelt name would only show up through this lookup.
    const auto& names = GameEngineInput::ActionNames();
    EXPECT_NE(std::find(names.begin(), names.end(), r.action), names.end()) << r.id;
    EXPECT_TRUE(r.match || r.menus) << r.id;
  }
  // No two rows read in the same place share a key or button out of the box.
  for (size_t a = 0; a < IR::Rows().size(); ++a)
    for (Device d : {K, P})
      for (int code : IR::Inputs(*in(), static_cast<int>(a), d))
        EXPECT_EQ(IR::Clash(*in(), static_cast<int>(a), d, code), -1)
            << IR::Rows()[a].id << " " << IR::InputName(d, code);
  // An index that is no row still yields a text.
  EXPECT_EQ(IR::Describe(*in(), -1, K), "NONE");
}

// Assign replaces all the inputs that the row has on that device with the single new one. If
// another row read in the same place already uses it, that row gives it up and takes over the
// inputs replaced here.
TEST_F(ControlFixture, AssigningReplacesTheRowsInputsAndSwapsOnAClash) {
  struct Case {
    const char* name;
    const char* row;
    Device device;
    int code;
    const char* clash;  // the row that swaps, or nullptr
    const char* after;  // the row's inputs afterwards
    const char* otherAfter;
  };
  // Pass taking LEFT ALT shows the swap: Shoot keeps RIGHT ALT and PERIOD, and the three old keys
  // of Pass are added behind them. On the controller only buttons change hands, so LEFT STICK
  // stays with both move rows.
  const Case cases[] = {
      {"a free key", "Pass", K, Code(Key::K), nullptr, "K", nullptr},
      {"another row's key in the match", "Pass", K, Code(Key::LeftAlt), "Shoot", "LEFT ALT",
       "RIGHT ALT / PERIOD / LEFT CTRL / RIGHT CTRL / COMMA"},
      {"the other direction of one action", "MoveUp", K, Code(Key::S), "MoveDown", "S",
       "DOWN / W / UP"},
      {"a menu key is free in the match", "Pass", K, Code(Key::Return), nullptr, "RETURN", nullptr},
      {"a button of another row", "MoveLeft", P, Code(PadButton::DPadUp), "MoveUp",
       // D-pad left would clash with MENU LEFT in the menus: up keeps the stick only.
       "D-PAD UP / LEFT STICK", "LEFT STICK"},
      {"a free button", "Pause", P, Code(PadButton::Y), nullptr, "Y", nullptr},
      {"a row's own key alone", "Pass", K, Code(Key::Comma), nullptr, "COMMA", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assignments outlive a case, so each one starts again from the defaults that its expected
    // texts are based on.
    IR::ResetAll(*in());
    const int row = Row(c.row);
    const int other = c.clash ? Row(c.clash) : -1;
    // The clash has to be asked for before Assign, which resolves it.
    EXPECT_EQ(IR::Clash(*in(), row, c.device, c.code), other);
    const Device otherDevice = c.device == K ? P : K;
    // Taken before the change, to prove that a new key leaves the row's controller inputs alone
    // and the other way round.
    const std::string untouched = IR::Describe(*in(), row, otherDevice);
    ASSERT_TRUE(IR::Assign(*in(), row, c.device, c.code));
    EXPECT_EQ(IR::Describe(*in(), row, c.device), c.after);
    EXPECT_EQ(IR::Describe(*in(), row, otherDevice), untouched);
    if (other >= 0) {
      EXPECT_EQ(IR::Describe(*in(), other, c.device), c.otherAfter);
    }
    // Afterwards no two rows read in one place share an input.
    for (int code : IR::Inputs(*in(), row, c.device))
      EXPECT_EQ(IR::Clash(*in(), row, c.device, code), -1) << IR::InputName(c.device, code);
  }
}

TEST_F(ControlFixture, ANewKeyIsStoredAndPlaysAtOnceAndResetBringsBackTheDefaults) {
  const int pass = Row("Pass");
  ASSERT_TRUE(IR::Assign(*in(), pass, K, Code(Key::K)));
  // An action is stored as one text for both devices, so the untouched controller button is
  // written along with the new key.
  EXPECT_EQ(GameStore::GetString("InputBinding.Pass").value_or(""), "+pad:A +key:K");
  input->state.setKey(Key::K, true);
  Step();
  // GetButtonDown holds for the frame in which the press begins, so it is checked right after the
  // first step with the key down.
  EXPECT_TRUE(in()->GetButtonDown(GameEngineInput::kPass, 0));
  // K goes up in the same frame as the old key goes down; otherwise K itself would keep the action
  // pressed and hide the result.
  input->state.setKey(Key::K, false);
  input->state.setKey(Key::LeftCtrl, true);
  Step();
  EXPECT_FALSE(in()->GetButton(GameEngineInput::kPass, 0));  // the old key is gone
  input->state.setKey(Key::LeftCtrl, false);

  IR::ResetAll(*in());
  // Resetting removes the stored entry instead of writing the defaults into it.
  EXPECT_FALSE(GameStore::GetString("InputBinding.Pass"));
  EXPECT_EQ(IR::Inputs(*in(), pass, K), Keys({Key::LeftCtrl, Key::RightCtrl, Key::Comma}));
}

TEST_F(ControlFixture, BadRowsAndCodesChangeNothing) {
  struct Case {
    int row;
    Device device;
    int code;
  };
  // Both ends of each range are tried: -1 and 99 are no rows, key code 0 is Unknown, and Count
  // lies one past the last valid code.
  const Case cases[] = {
      {-1, K, Code(Key::K)},
      {99, K, Code(Key::K)},
      {Row("Pass"), K, 0},  // Unknown
      {Row("Pass"), K, static_cast<int>(Key::Count)},
      {Row("Pass"), P, -1},
      {Row("Pass"), P, static_cast<int>(PadButton::Count)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(IR::Assign(*in(), c.row, c.device, c.code)) << c.row << " " << c.code;
    EXPECT_EQ(IR::Clash(*in(), c.row, c.device, c.code), -1);
  }
  // A refused assignment must not leave a stored text behind either.
  EXPECT_FALSE(GameStore::GetString("InputBinding.Pass"));
  // A code without a name is shown as a question mark.
  EXPECT_EQ(IR::InputName(K, 0), "?");
  EXPECT_EQ(IR::InputName(P, 99), "?");
}
