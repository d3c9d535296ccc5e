// The skill game driven by an input script, as `brasquell --headless
// --input-script` drives it: from the game-mode menu a click on the card, the
// keys that steer the figure through the first level, to the result screen.
// The script is written by a player who looks at the pitch (a first run),
// then played again from a fresh start: it must lead to the same result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "AppRunFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "hud/MenuSkillgame.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "match/Stick.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/io/Paths.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineGameCenter.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameLevels.h"

namespace {
constexpr int kWidth = 1280, kHeight = 720;

// The shipped content with a course of its first level alone.
std::filesystem::path OneLevelAssets(const std::filesystem::path& into) {
  std::filesystem::remove_all(into);
  std::filesystem::copy(Paths::AssetDir(), into, std::filesystem::copy_options::recursive);
  std::vector<SkillgameLevelDefinition> levels;
  std::vector<ContentIssue> issues;
  const auto file = into / "content" / SkillgameLevels::kFileName;
  if (!SkillgameLevels::Load(file, levels, issues)) return {};
  const auto chain = SkillgameLevels::Chain(levels);
  if (chain.empty()) return {};
  std::string balls;
  for (glm::vec2 b : chain.front()->balls) {
    char line[96];
    std::snprintf(line, sizeof line, "<array><real>%.3f</real><real>%.3f</real></array>", b.x, b.y);
    balls += line;
  }
  std::ofstream out(file, std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>levels</key><array><dict><key>name</key><string>"
      << chain.front()->name << "</string><key>firstGame</key><true/><key>balls</key><array>"
      << balls << "</array><key>obstacles</key><array/></dict></array></dict></plist>\n";
  return out ? into : std::filesystem::path();
}

class SkillgameScriptTest : public AppRunFixture {
 protected:
  SkillgameScriptTest() : AppRunFixture("bq_skillgame_script") {}
  void TearDown() override {
    AppRunFixture::TearDown();
    Paths::ClearAssetDirOverride();
    std::error_code ec;
    std::filesystem::remove_all(Assets(), ec);
  }
  std::filesystem::path Assets() const {
    return dataDir.parent_path() / "bq_skillgame_script_assets";
  }
  void ResetServices() override {
    AppRunFixture::ResetServices();
    GameEngineGameCenter::ResetForTests();
  }
  // The menu scene of a desktop build with leaderboards, at a fixed seed.
  void Launch() {
    auto build = TestBuild();
    build.IsLeaderboardSupported = true;
    build.gameConfiguration.teamSelectionOverlayDelay =
        GameConfiguration().teamSelectionOverlayDelay;
    AppRunFixture::Launch(AppScenes::kMenu, build, 11, kWidth, kHeight);
  }
  Game* TheGame() {
    GameObject* o = GameObject::Find("Game");
    return o ? o->GetComponent<Game>() : nullptr;
  }
  MenuSkillgame* Result() { return app->world().FindObjectOfType<MenuSkillgame>(true); }

  // Writes a line for the next frame and has the input play it at once.
  void Write(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "at %.4f ", static_cast<double>(input->frame()) / 60.0);
    const std::string line = at + what + "\n";
    std::vector<std::string> errors;
    auto events = InputScript::Parse(line, &errors);
    ASSERT_TRUE(events) << line << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(events->front().frame, input->frame()) << line;
    InputScript::Schedule(*input, *events);
    script += line;
  }
  void Hold(const char* key, bool down) {
    bool& held = held_[key];
    if (held == down) return;
    held = down;
    Write(std::string("key ") + (down ? "down " : "up ") + key);
  }

  std::string script;

 private:
  std::map<std::string, bool> held_;
};
}  // namespace

TEST_F(SkillgameScriptTest, AScriptedKeyboardRunThroughTheFirstLevelReachesTheResult) {
  const auto assets = OneLevelAssets(Assets());
  ASSERT_FALSE(assets.empty());
  Paths::SetAssetDirOverride(assets);

  // The first run: a player looks and writes down what they press.
  Launch();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f));
  GameObject* card = GameObject::Find("buttonSkillGame");
  ASSERT_NE(card, nullptr);
  const Rect r = card->GetComponent<RectTransform>()->screenRect();
  const int x = static_cast<int>(r.x + r.width / 2),
            y = static_cast<int>(kHeight - r.y - r.height / 2);
  Write("click " + std::to_string(x) + " " + std::to_string(y) + "  # the skill game's card");
  ASSERT_TRUE(Until([&] { return TheGame() && TheGame()->skillgame; }, 3.0f));
  Game* game = TheGame();
  ASSERT_TRUE(game->isSkillgame);
  // Which way the keys run on this camera: tried once.
  Stick* user = game->stick[9];
  const glm::vec3 start = user->pos3d;
  Hold("d", true);
  Hold("w", true);
  app->StepFrames(20);
  Hold("d", false);
  Hold("w", false);
  const float right = user->pos3d.x > start.x ? 1.0f : -1.0f;
  const float up = user->pos3d.z > start.z ? 1.0f : -1.0f;
  app->StepFrames(10);
  auto steer = [&](glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    Hold("d", d.x * right > 0.3f);
    Hold("a", d.x * right < -0.3f);
    Hold("w", d.z * up > 0.3f);
    Hold("s", d.z * up < -0.3f);
  };
  // To each ball, a dribble to the edge of the box, a shot; the lesson's OK with Return.
  int frame = 0, shootHeld = 0;
  while (game->skillgame && frame++ < 60 * 60) {
    if (dynamic_cast<Dialog*>(current()) && current()->IsOpen()) {
      Write("key tap Return  # the introduction's OK");
      app->StepFrames(20);
      continue;
    }
    const glm::vec3 me = user->pos3d;
    if (game->hasBall == 9) {
      const glm::vec3 spot{33.0f, 0.0f, 0.0f};
      steer(me, glm::length(glm::vec2(me.x - spot.x, me.z - spot.z)) > 2.0f
                    ? spot
                    : glm::vec3(45.0f, 0.0f, 0.0f));
      if (me.x > 31.0f && shootHeld == 0) shootHeld = 1;
    } else {
      steer(me, game->ball->position());
    }
    if (shootHeld > 0) {
      Hold(".", shootHeld <= 12);
      if (++shootHeld > 14) shootHeld = 0;
    }
    app->Step();
  }
  for (const char* k : {"a", "d", "w", "s", "."}) Hold(k, false);
  ASSERT_EQ(game->skillgame, nullptr)
      << "the level did not end in a minute: ball " << game->skillgameBall << " step "
      << game->skillgameStep << " goals " << game->stat_score[1] << " figure at " << user->pos3d.x
      << "," << user->pos3d.z << " ball at " << game->ball->x() << "," << game->ball->z()
      << " menu " << (current() ? current()->gameObject()->name() : "none") << "\n"
      << script.substr(0, 3000);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuSkillgame"); }, 3.0f));
  const std::string time = game->getTimeAsString();
  EXPECT_EQ(game->stat_score[1], 3);
  EXPECT_EQ(Result()->labelText->text, "YOUR TIME: " + time);
  const long long lastFrame = input->frame();

  // The second run: the script alone, from a fresh start.
  std::vector<std::string> errors;
  auto events = InputScript::Parse(script, &errors);
  ASSERT_TRUE(events) << (errors.empty() ? "" : errors.front());
  Launch();
  InputScript::Schedule(*input, *events);
  app->StepUntil([&] { return input->frame() > lastFrame + 60 && MenuOpen("MenuSkillgame"); },
                 static_cast<int>(lastFrame + 600));
  ASSERT_TRUE(MenuOpen("MenuSkillgame")) << script;
  ASSERT_NE(TheGame(), nullptr);
  EXPECT_EQ(TheGame()->getTimeAsString(), time);
  EXPECT_EQ(Result()->labelText->text, "YOUR TIME: " + time);
  EXPECT_EQ(TheGame()->stat_score[1], 3);
}
