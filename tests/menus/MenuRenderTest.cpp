// The shipped menus drawn offscreen: the demo menu and a dialog over it show
// where their layouts put them, in the theme's colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "OffscreenRenderer.h"
#include "control/GameEngineInput.h"
#include "engine/GameEngineTesting.h"
#include "menus/Dialog.h"
#include "menus/MenuDemo.h"
#include "menus/MenuManager.h"
#include "menus/MenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
// Opens menus in an application that renders offscreen, reads the frame back and judges each
// element by the share of its screen rectangle that has an expected colour. Open builds the
// application, Frame steps it and refreshes the pixel snapshot, and Share measures that snapshot.
// The order matters: Share sees nothing newer than the last Frame, so each change to the menus
// needs another Frame before it is measured.
class MenuRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("bq_menu_render_" + std::to_string(::getpid()));
    Paths::SetDataDirOverride(dir_);
    // The last argument 0 keeps a video driver that the environment already names.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  void TearDown() override {
    // The application goes first, while the data directory it ran with is still in place; raw and
    // input must not be used after this.
    app.reset();
    GameEngineTesting::ResetAll();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dir_);
  }
  bool Open(int width, int height) {
    auto r = MakeOffscreenRenderer(width, height);
    if (!r) return false;
    // Kept before the move below, which leaves r empty.
    raw = r.get();
    Backends b;
    b.renderer = std::move(r);
    input = new ScriptedInput();
    b.input = std::unique_ptr<InputBackend>(input);
    app = std::make_unique<Application>(std::move(b));
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    return true;
  }
  void Frame() {
    app->StepUntil(&MenuPreview::Opened, 600);
    app->StepFrames(30);
    pixels = raw->ReadPixels(&w, &h);
  }
  void Save(const std::string& shot) {
    // Without the variable no picture is written, and the checks run the same.
    if (const char* dir = std::getenv("BRASQUELL_TEST_SCREENSHOT_DIR"))
      raw->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
  }
  // Share of the element's pixels for which `pred` holds.
  double Share(const char* element, const std::function<bool(glm::u8vec4)>& pred) const {
    return Share(GameObject::Find(element), pred);
  }
  double Share(const GameObject* o, const std::function<bool(glm::u8vec4)>& pred) const {
    // Below any real share, so a check for "more than" fails when the element is missing.
    if (!o) return -1.0;
    Rect r = o->GetComponent<RectTransform>()->screenRect();
    int n = 0, all = 0;
    // Clamped to the frame: a rectangle at x -10 and 50 wide counts columns 0 to 39. The rectangle
    // and the pixel buffer number rows in opposite directions, so with h 720, y 0 reads row 719.
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x, ++all)
        if (pred(pixels[static_cast<std::size_t>(h - 1 - y) * w + x])) ++n;
    return all ? double(n) / all : 0.0;
  }
  // Accent needs blue under 110 and Bright needs it over 200, so no pixel counts as both.
  static bool Accent(glm::u8vec4 p) { return p.r > 170 && p.g > 220 && p.b < 110; }
  static bool Bright(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static bool Dark(glm::u8vec4 p) { return p.r < 40 && p.g < 50 && p.b < 45; }

  std::filesystem::path dir_;
  std::unique_ptr<Application> app;
  GlRenderer* raw = nullptr;
  ScriptedInput* input = nullptr;
  std::vector<glm::u8vec4> pixels;
  // Size of the last frame read, set by Frame; Share clamps and indexes with it.
  int w = 0, h = 0;
};
}  // namespace

TEST_F(MenuRenderTest, DemoMenuAndDialogDrawWhereTheirLayoutsSay) {
  struct Size {
    int w, h;
  };
  // One wide and one 4:3 screen, each with an application of its own.
  for (Size s : {Size{1280, 720}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    ASSERT_TRUE(Open(s.w, s.h));
    std::string why;
    ASSERT_TRUE(MenuPreview::Open("MenuDemo", &why)) << why;
    Frame();
    EXPECT_GT(Share("buttonPlay", Accent), 0.6);    // the accent button
    EXPECT_GT(Share("labelPlay", Dark), 0.02);      // its caption, dark on it
    EXPECT_GT(Share("labelTitle", Bright), 0.015);  // "PLAY" in white, at the left
    EXPECT_GT(Share("labelTeams", Bright), 0.03);
    EXPECT_LT(Share("buttonTeams", Accent), 0.05);  // the plain buttons are not accent

    auto* demo = dynamic_cast<MenuDemo*>(MenuManager::Get()->CurrentMenu);
    ASSERT_NE(demo, nullptr);
    demo->OnAskQuit();
    Frame();
    auto* dialog = dynamic_cast<Dialog*>(MenuManager::Get()->CurrentMenu);
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(Share(dialog->buttonImageRight->gameObject(), Accent), 0.6);  // ABORT
    EXPECT_GT(Share(dialog->labelTitle->gameObject(), Bright), 0.02);
    EXPECT_GT(Share(dialog->labelButtonLeft->gameObject(), Bright), 0.03);  // QUIT
    // Dimming takes pixels out of Accent: 200, 240, 60 at half brightness is 100, 120, 30.
    EXPECT_LT(Share("buttonPlay", Accent), 0.2);  // dimmed behind the dialog
    // Same order as in TearDown, so the next size starts afresh.
    app.reset();
    GameEngineTesting::ResetAll();
  }
}

TEST_F(MenuRenderTest, ControllerFocusDrawsTheOutline) {
  ASSERT_TRUE(Open(1280, 720));
  std::string why;
  ASSERT_TRUE(MenuPreview::Open("MenuDemo", &why)) << why;
  Frame();
  GameObject* outline = GameObject::Find("buttonQuitFocus");
  ASSERT_NE(outline, nullptr);
  // The outline's ring lies around the button: count accent pixels in its rectangle.
  const double before = Share(outline, Accent);
  // Connected and stepped before the selection, so that the focus is given with a controller
  // already present.
  input->ConnectController();
  app->Step();
  GameEngineInput::Instance()->SelectObject_(GameObject::Find("buttonQuit"));
  Frame();
  Save("menu_demo_focus");
  EXPECT_TRUE(outline->activeSelf());
  EXPECT_GT(Share(outline, Accent), before + 0.02);
}
