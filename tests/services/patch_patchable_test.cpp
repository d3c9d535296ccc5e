/*
 * Checks how patchable values read their setting from the patch in force. The fixture turns
 * downloads off and writes into the patch's tables directly; a value is then built with a default
 * and a path such as "Numbers/Goals", and value() looks the path up. The result is kept until
 * patchDownloadedDelegate is raised, so a table must be filled before the first value() call to
 * have an effect.
 */
#include "RemoteServicesTestSupport.h"
#include "services/GameEngineSerializablePatchableBool.h"
#include "services/GameEngineSerializablePatchableInt.h"

namespace {
// A patch in force without any download.
class PatchableValues : public RemoteServicesTest {
 protected:
  // Downloads are switched off before Instance() creates the patch; otherwise it would try to
  // fetch one.
  void SetUp() override {
    RemoteServicesTest::SetUp();
    auto c = RemoteTestConfiguration(NorvellaneBuildTarget::Linux);
    c.IsPatchDownloadSupported = false;
    UseConfiguration(c);
    patch = GameEnginePatch::Instance();
  }
  // Creates the table on first use and returns the one stored in the patch, so changes through the
  // reference are seen by the values under test.
  GameEnginePropertyList& Table(const char* name) {
    // The new list is stored first and then looked up again below, because the patch's own entry
    // is needed, not the temporary passed in.
    if (!patch->plist.getPropertyList(name)) patch->plist.setValue(name, GameEnginePropertyList());
    return *patch->plist.getPropertyList(name);
  }
  GameEnginePatch* patch = nullptr;
};

// Shared by both conversion tests. For booleans expected is 1, 0, or -1 for the default; for
// integers it is the value itself, with 99 as the default.
struct Case {
  const char* name;
  PropertyListValue stored;
  int expected;  // the patched value, or the default
};
}  // namespace

TEST_F(PatchableValues, BoolConversions) {
  const std::vector<Case> cases = {
      {"true", PropertyListValue(true), 1},
      {"false", PropertyListValue(false), 0},
      {"one", PropertyListValue(1), 1},
      {"zero", PropertyListValue(0), 0},
      {"real", PropertyListValue(0.5), 1},
      {"TRUE text", PropertyListValue("TRUE"), 1},
      {"fAlSe text", PropertyListValue("fAlSe"), 0},
      {"yes text", PropertyListValue("yes"), -1},
      {"a table", PropertyListValue(GameEnginePropertyList()), -1},
  };
  // Runs with both defaults, because one alone could hide a failed conversion: "yes" must give
  // false when the default is false and true when it is true.
  for (bool def : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (def ? " default true" : " default false"));
      Table("Flags").setValue(c.name, c.stored);
      GameEngineSerializablePatchableBool v(def, std::string("Flags/") + c.name);
      EXPECT_EQ(v.value(), c.expected < 0 ? def : c.expected == 1);
    }
  }
}

TEST_F(PatchableValues, IntConversions) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.7 rounds
  // to 3. Text must be a number to its end, so "5x" fails. 1 << 40 does not fit an int and gives
  // the default instead of being cut down.
  const std::vector<Case> cases = {
      {"int", PropertyListValue(42), 42},
      {"long", PropertyListValue(std::int64_t{-7}), -7},
      {"half to even down", PropertyListValue(2.5), 2},
      {"half to even up", PropertyListValue(3.5), 4},
      {"negative half", PropertyListValue(-2.5), -2},
      {"real", PropertyListValue(2.7), 3},
      {"text", PropertyListValue("123"), 123},
      {"negative text", PropertyListValue("-5"), -5},
      {"text with junk", PropertyListValue("5x"), 99},
      {"too large", PropertyListValue(std::int64_t{1} << 40), 99},
      {"boolean", PropertyListValue(true), 99},
      {"date", PropertyListValue(DateTime::MinValue()), 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table("Numbers").setValue(c.name, c.stored);
    GameEngineSerializablePatchableInt v(99, std::string("Numbers/") + c.name);
    EXPECT_EQ(v.value(), c.expected);
  }
}

TEST_F(PatchableValues, MissingPathGivesTheDefault) {
  Table("Numbers").setInt("Goals", 5);
  // The paths fail in different ways: a missing key, a missing table, a step below an integer, an
  // empty path, and a key that exists only inside Numbers. Falling back to the default still
  // counts as initialized.
  for (const char* path : {"Numbers/Assists", "Other/Goals", "Numbers/Goals/Deeper", "", "Goals"}) {
    SCOPED_TRACE(path);
    GameEngineSerializablePatchableInt v(11, path);
    EXPECT_EQ(v.value(), 11);
    EXPECT_TRUE(v.isInitialized());
  }
}

TEST_F(PatchableValues, ReadOnceThenAgainAfterEachDownload) {
  Table("Numbers").setInt("Goals", 5);
  GameEngineSerializablePatchableInt v(1, "Numbers/Goals");
  EXPECT_FALSE(v.isInitialized());
  EXPECT_EQ(v.value(), 5);
  Table("Numbers").setInt("Goals", 6);
  EXPECT_EQ(v.value(), 5);  // kept until the next download
  // Stands in for a finished download. Only this makes the value look again; the change from 5 to
  // 6 in the table alone did not.
  GameEnginePatch::patchDownloadedDelegate.Raise();
  EXPECT_EQ(v.value(), 6);
}

TEST_F(PatchableValues, ValuesThatGoLeaveTheListeners) {
  // Compared with the count at the start, since other listeners may already be registered.
  const std::size_t before = GameEnginePatch::patchDownloadedDelegate.size();
  {
    GameEngineSerializablePatchableBool a(true, "Flags/A");
    GameEngineSerializablePatchableBool copy = a;
    a.value();
    copy.value();
    // The copy has a registration of its own, hence 2 more and not 1. Both must go when the block
    // ends, or the delegate would call destroyed objects.
    EXPECT_EQ(GameEnginePatch::patchDownloadedDelegate.size(), before + 2);
  }
  EXPECT_EQ(GameEnginePatch::patchDownloadedDelegate.size(), before);
  GameEnginePatch::patchDownloadedDelegate.Raise();  // reaches nothing that is gone
}
