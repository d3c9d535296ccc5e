// The levels document: what the course needs of it, fault by fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "skillgame/SkillgameLevels.h"

namespace {
// A valid pair for the fault tests to spoil: A is the first level and leads to B, whose empty
// nextGame ends the course. Both have the three ball places that Check demands, and B has the only
// obstacle.
std::vector<SkillgameLevelDefinition> TwoLevels() {
  SkillgameLevelDefinition a{"A", true, "B", {{15, 0}, {20, -8}, {20, 8}}, {}};
  SkillgameLevelDefinition b{
      "B", false, "", {{12, -10}, {18, 10}, {24, 0}}, {{{31, -2}, {0, 0, 3}, 1.2f, 25}}};
  return {a, b};
}
}  // namespace

TEST(SkillgameLevelsTest, ShippedLevelsAreValidAndChained) {
  std::vector<SkillgameLevelDefinition> levels;
  std::vector<ContentIssue> issues;
  // Load reads the document and Check judges its rules, both adding to the same issue list. A
  // failed Load ends the test, since the later checks need the levels.
  ASSERT_TRUE(SkillgameLevels::Load(
      std::filesystem::path(BRASQUELL_SOURCE_DIR) / "data" / "content" / SkillgameLevels::kFileName,
      levels, issues));
  EXPECT_TRUE(SkillgameLevels::Check(levels, "skillgames.plist", issues));
  for (const auto& i : issues) ADD_FAILURE() << i.text();
  EXPECT_GE(levels.size(), 6u);
  // The chain follows nextGame from the first level, so equal sizes mean that no shipped level is
  // left out of the course.
  EXPECT_EQ(SkillgameLevels::Chain(levels).size(), levels.size());
}

TEST(SkillgameLevelsTest, EachFaultIsOneLineNamingTheLevelAndTheRule) {
  struct Case {
    const char* rule;
    // Gets the whole list, because some faults lie between levels: setting B's nextGame to "A"
    // makes the loop A, B, A.
    std::function<void(std::vector<SkillgameLevelDefinition>&)> spoil;
  };
  const Case cases[] = {
      {"needs 3 ball places", [](auto& l) { l[0].balls.pop_back(); }},
      {"a ball place is outside the pitch",
       [](auto& l) {
         l[1].balls[0] = {50, 0};
       }},
      {"a ball place lies in an obstacle's path",
       [](auto& l) {
         // The obstacle stands at z -2 and has a 3 along z, so z 0.5 is on the stretch it moves
         // over, not at its resting place.
         l[1].balls[0] = {31, 0.5f};
       }},
      {"needs exactly one level with firstGame, has 0", [](auto& l) { l[0].firstGame = false; }},
      {"needs exactly one level with firstGame, has 2", [](auto& l) { l[1].firstGame = true; }},
      {"nextGame 'C' is no level", [](auto& l) { l[1].nextGame = "C"; }},
      {"runs in a loop", [](auto& l) { l[1].nextGame = "A"; }},
      {"the name is used twice", [](auto& l) { l[1].name = "A"; }},
      {"obstacles close the goal",
       [](auto& l) {
         // Five still obstacles 1.5 apart, from z -3 to 3 at x 44, form a wall in front of the
         // goal.
         for (float z : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f})
           l[1].obstacles.push_back({{44, z}, {0, 0, 0}, 1.0f, 0});
       }},
      {"speed must be in (0, 20]", [](auto& l) { l[1].obstacles[0].speed = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // A fresh copy for each case keeps one fault from carrying over into the next.
    auto levels = TwoLevels();
    c.spoil(levels);
    std::vector<ContentIssue> issues;
    EXPECT_FALSE(SkillgameLevels::Check(levels, "skillgames.plist", issues));
    ASSERT_FALSE(issues.empty());
    bool found = false;
    // Looks through all issues, since one change can break several rules: renaming B to "A" also
    // leaves the first level's nextGame "B" without a target.
    for (const auto& i : issues) found |= i.text().find(c.rule) != std::string::npos;
    EXPECT_TRUE(found) << issues.front().text();
  }
  // The unspoiled pair must pass, otherwise the failures above would not prove that the spoiling
  // caused them.
  std::vector<ContentIssue> none;
  EXPECT_TRUE(SkillgameLevels::Check(TwoLevels(), "skillgames.plist", none));
}

TEST(SkillgameLevelsTest, DamagedDocumentsAreReportedNotRead) {
  const auto dir = std::filesystem::temp_directory_path() / "bq_skillgame_levels";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* body;
    const char* rule;
  };
  // Each body is put inside a plist element when written. The first four are well-formed XML with
  // wrong content; the last breaks off inside a key, so the added closing tag cannot mend it.
  const Case cases[] = {
      {"<dict><key>levels</key><string>x</string></dict>", "has no list 'levels'"},
      {"<dict><key>levels</key><array><string>x</string></array></dict>", "is not a dictionary"},
      {"<dict><key>levels</key><array><dict><key>name</key><string>A</string><key>balls</key>"
       "<array><array><string>1</string><real>2</real></array></array></dict></array></dict>",
       "a ball place is not a number"},
      {"<dict><key>levels</key><array><dict><key>name</key><string>A</string><key>balls</key>"
       "<array/><key>colour</key><string>red</string></dict></array></dict>",
       "unknown field 'colour'"},
      {"<dict><key>levels", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto file = dir / "skillgames.plist";
    {
      // The inner block closes the stream, so the text is on disk before Load opens the file.
      // Opening it again for the next case empties it first.
      std::ofstream out(file);
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" << c.body
          << "</plist>";
    }
    std::vector<SkillgameLevelDefinition> levels;
    std::vector<ContentIssue> issues;
    EXPECT_FALSE(SkillgameLevels::Load(file, levels, issues));
    bool found = false;
    for (const auto& i : issues) found |= i.text().find(c.rule) != std::string::npos;
    // Load may fail without an issue, and front() on an empty list is undefined, hence the check.
    EXPECT_TRUE(found) << (issues.empty() ? "no issue" : issues.front().text());
  }
  std::filesystem::remove_all(dir);
}
