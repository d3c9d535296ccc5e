// The overlay drawn over a match offscreen: the score bug, the shoot-out
// panel, the pause menu and the statistics screen where their layouts put
// them. BRASQUELL_TEST_SCREENSHOT_DIR keeps the frames as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ConfirmDialogs.h"
#include "GameTestFixture.h"
#include "OffscreenRenderer.h"
#include "hud/Hud.h"
#include "hud/MenuPause.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/RectTransform.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
class HudRender : public GameTestFixture {
 protected:
  HudRender() : GameTestFixture("bq_hud_render") {}
  bool Open(int width, int height) {
    auto r = MakeOffscreenRenderer(width, height);
    if (!r) return false;
    gl = r.get();
    Backends b;
    b.renderer = std::move(r);
    StartApp(std::move(b));
    PlayerProfile* pp = PlayerProfile::Instance();
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
    pp->selectedTeam1 = pp->teamDefinitions[0];
    pp->selectedTeam2 = pp->teamDefinitions[1];
    pp->demo = false;
    pp->level = 1;  // above Easy: the easy hint would hold the match
    GameScene::Build(app->world());
    GameObject::Find("Game")->GetComponent<Game>()->skipIntro = true;
    app->Step();
    hud = dynamic_cast<Hud*>(GameObject::Find("Game")->GetComponent<Game>()->hud);
    return hud != nullptr;
  }
  void Frame(const char* shot) {
    app->StepFrames(30);
    pixels = gl->ReadPixels(&w, &h);
    if (const char* dir = std::getenv("BRASQUELL_TEST_SCREENSHOT_DIR"))
      gl->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
  }
  double Share(const char* element, const std::function<bool(glm::u8vec4)>& pred) const {
    GameObject* o = GameObject::Find(element);
    if (!o || !o->activeInHierarchy()) return -1.0;
    Rect r = o->GetComponent<RectTransform>()->screenRect();
    int n = 0, all = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x, ++all)
        if (pred(pixels[static_cast<std::size_t>(h - 1 - y) * w + x])) ++n;
    return all ? double(n) / all : 0.0;
  }
  static bool Accent(glm::u8vec4 p) { return p.r > 170 && p.g > 220 && p.b < 110; }
  static bool Bright(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static bool Dark(glm::u8vec4 p) { return p.r < 45 && p.g < 55 && p.b < 50; }
  static bool Light(glm::u8vec4 p) { return p.r > 150 && p.g > 150 && p.b > 150; }
  static bool Red(glm::u8vec4 p) { return p.r > 180 && p.g < 110 && p.b < 100; }

  GlRenderer* gl = nullptr;
  Hud* hud = nullptr;
  std::vector<glm::u8vec4> pixels;
  int w = 0, h = 0;
};

TEST_F(HudRender, TheBugThePanelAndThePauseMenuDrawOverTheMatch) {
  ASSERT_TRUE(Open(1280, 720));
  app->StepFrames(120);
  Frame("hud_kickoff");
  EXPECT_GT(Share("scoreBox", Accent), 0.5);  // the score on the accent box
  EXPECT_GT(Share("Score (1)", Dark), 0.05);  // its digits, dark on it
  EXPECT_GT(Share("Name (1)", Bright), 0.03);
  EXPECT_GT(Share("timeBox", Dark), 0.4);
  EXPECT_GT(Share("Time", Bright), 0.03);
  EXPECT_GT(Share("barLeft", Bright), 0.8);  // the pause button's bars

  for (int pair = 0; pair < 3; ++pair) {
    hud->SetPenaltyResult(1, pair != 1, pair);
    hud->SetPenaltyResult(2, pair == 1, pair);
  }
  Frame("hud_shootout");
  EXPECT_GT(Share("hudPenaltiesResult1_0", Accent), 0.4);   // scored
  EXPECT_GT(Share("hudPenaltiesResult1_1", Red), 0.4);      // missed
  EXPECT_LT(Share("hudPenaltiesResult1_3", Accent), 0.05);  // not yet taken
  hud->ShowPenaltyScore(false);

  hud->ShowPauseMenu(false);
  Frame("hud_paused");
  EXPECT_GT(Share("buttonResume", Accent), 0.5);
  EXPECT_GT(Share("goals1", Bright), 0.01);
  EXPECT_LT(Share("scoreBox", Accent), 0.2);  // dimmed under the menu
  hud->OnPauseClicked();
  app->StepFrames(30);

  // The on-screen joypad, as the setting asks for it.
  GameStore::SetBool("ShowControls", true);
  hud->joypad->UpdateControls();
  hud->joypad->ignoreInput = false;
  Frame("hud_controls");
  EXPECT_GT(Share("button1go", Accent), 0.4);    // the pass button
  EXPECT_GT(Share("labelButton1", Dark), 0.01);  // its caption
  EXPECT_GT(Share("joyFront", Light), 0.5);      // the stick's knob

  hud->ShowStatsAfterGame();
  Frame("hud_stats");
  EXPECT_LT(Share("buttonResume", Accent), 0.0);  // not shown at all
  EXPECT_GT(Share("labelBack", Bright), 0.03);
}

// A lesson in the keyboard's words, with the keys as caps beside the text;
// one without a picture leaves the text the whole width of a lower panel.
TEST_F(HudRender, ALessonDialogShowsItsKeysBesideTheText) {
  ASSERT_TRUE(Open(1280, 720));
  app->StepFrames(60);
  auto rectOf = [](const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<RectTransform>()->screenRect() : Rect{};
  };
  ASSERT_TRUE(hud->ShowTutor(MatchHud::TutorInfo::info1));
  Frame("hud_lesson_keys");
  EXPECT_GT(Share("imageTutorController", Accent), 0.1);  // the lit key caps
  EXPECT_GT(Share("labelText", Light), 0.004);
  const Rect text = rectOf("labelText"), picture = rectOf("imageTutorController");
  EXPECT_LE(text.x + text.width, picture.x);  // side by side, not over each other
  const float withPicture = rectOf("panelDialog").height;
  auto* lesson = dynamic_cast<Dialog*>(hud->menuManager->CurrentMenu);
  ASSERT_NE(lesson, nullptr);
  lesson->OnLeftButtonClicked();  // OK
  app->StepFrames(30);

  ASSERT_TRUE(hud->ShowTutor(MatchHud::TutorInfo::welcome));
  Frame("hud_lesson_text");
  EXPECT_LT(Share("imageTutorController", Accent), 0.0);  // not shown at all
  EXPECT_GT(Share("labelText", Light), 0.004);
  EXPECT_LT(rectOf("panelDialog").height, withPicture);
  EXPECT_GT(rectOf("labelText").width, text.width);
}
}  // namespace
