/*
 * Checks which entry of a per-platform value is used for the active build target. Each test
 * installs a single build configuration through Target(), then reads values whose entries differ,
 * so the result shows the entry chosen. Strings add a fallback for empty text, and an override
 * applies only while running inside the editor. The settings, engine and editor flag are shared by
 * the whole process, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "services/PlatformValueBool.h"
#include "services/PlatformValueInt.h"
#include "services/PlatformValueString.h"

namespace {
class PlatformSpecificValues : public ::testing::Test {
 protected:
  void TearDown() override {
    PlatformSpecific::SetInsideEditorForTests(false);
    GameEngineBuildSettings::RestoreForTests();
    GameEngine::ResetForTests();
  }
  // Both names are "Test", which makes the only configuration the active one. The engine is reset
  // after the settings are replaced, so that it does not go on with the earlier target.
  static void Target(NorvellaneBuildTarget target) {
    GameEngineBuildConfiguration c;
    c.configurationName = "Test";
    c.buildTarget = target;
    GameEngineBuildSettings s;
    s.activeConfigurationName = "Test";
    s.configurations = {c};
    GameEngineBuildSettings::ReplaceForTests(s);
    GameEngine::ResetForTests();
  }
  // Each entry has its own number, so a result names the entry it came from.
  static PlatformSpecificInt Ints() {
    PlatformSpecificInt v;
    v.iOS = 1;
    v.android = 2;
    v.amazon = 3;
    v.webGL = 4;
    v.macOS = 5;
    v.windows = 6;
    v.xboxOne = 7;
    v.linux = 8;
    return v;
  }
};
}  // namespace

TEST_F(PlatformSpecificValues, EachTargetSelectsItsEntry) {
  struct Case {
    NorvellaneBuildTarget target;
    int expected;
  };
  // iOS and Windows10 expect 2, the android entry, although the type has iOS and windows entries
  // as well.
  for (const Case& c :
       {Case{NorvellaneBuildTarget::Android, 2}, Case{NorvellaneBuildTarget::Amazon, 3},
        Case{NorvellaneBuildTarget::Linux, 8}, Case{NorvellaneBuildTarget::iOS, 2},
        Case{NorvellaneBuildTarget::Windows10, 2}}) {
    SCOPED_TRACE(BuildTargetName(c.target));
    Target(c.target);
    PlatformSpecificInt v = Ints();
    EXPECT_EQ(v.get(), c.expected);
    // 40 is none of the numbers 1 to 8, so the entry written is sure to differ from the untouched
    // copy below.
    v.set(40);
    EXPECT_EQ(v.get(), 40);
    PlatformSpecificInt untouched = Ints();
    // Adds one for each entry that differs: 0 would mean that set wrote nothing, 2 that it also
    // touched a neighbour.
    int changed = (v.iOS != untouched.iOS) + (v.android != untouched.android) +
                  (v.amazon != untouched.amazon) + (v.webGL != untouched.webGL) +
                  (v.macOS != untouched.macOS) + (v.windows != untouched.windows) +
                  (v.xboxOne != untouched.xboxOne) + (v.linux != untouched.linux);
    EXPECT_EQ(changed, 1);  // set writes the selected entry only
  }
}

TEST_F(PlatformSpecificValues, EmptyTextGivesTheFallback) {
  Target(NorvellaneBuildTarget::Linux);
  PlatformSpecificString s;
  s.android = "android text";
  s.fallback = "fallback";
  // The linux entry is empty, so the fallback is used; the android text is not borrowed. Once the
  // linux entry has text, it wins over the fallback.
  EXPECT_EQ(s.get(), "fallback");
  s.linux = "desktop text";
  EXPECT_EQ(s.get(), "desktop text");
  PlatformSpecificEditorString e;
  e.android = "android text";
  EXPECT_EQ(e.get(), "");  // no fallback
}

TEST_F(PlatformSpecificValues, EditorOverrideOnlyInsideTheEditor) {
  Target(NorvellaneBuildTarget::Android);
  PlatformSpecificBool b;
  b.android = false;
  b.overrideInsideEditor = true;
  b.overrideInsideEditorValue = true;
  PlatformSpecificString s;
  s.android = "store";
  s.overrideInsideEditor = true;
  s.fallback = "fallback";  // an empty override falls back too
  // Outside the editor the override is ignored even though it is switched on, so the android
  // entries are read.
  EXPECT_FALSE(b.get());
  EXPECT_EQ(s.get(), "store");
  PlatformSpecific::SetInsideEditorForTests(true);
  EXPECT_TRUE(b.get());
  // The override applies here but its text was left empty, so the result is the fallback and not
  // "store".
  EXPECT_EQ(s.get(), "fallback");
  b.overrideInsideEditor = false;
  // Still inside the editor, but with the override switched off the android entry counts again.
  EXPECT_FALSE(b.get());
  // This type reads the target's entry inside the editor too, with no override set.
  PlatformSpecificEditorBool e;
  e.android = true;
  EXPECT_TRUE(e.get());
}
