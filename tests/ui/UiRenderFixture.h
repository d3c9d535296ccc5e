#pragma once
// An application drawing the UI through an offscreen GL renderer, and the
// helpers the render tests share: build a layout, read pixels, count ink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "OffscreenRenderer.h"
#include "menus/layout/UiLayoutBuilder.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "storage/PropertyListReader.h"

class UiRenderTest : public ::testing::Test {
 protected:
  bool Open(int width, int height) {
    auto r = MakeOffscreenRenderer(width, height);
    if (!r) return false;
    raw = r.get();
    input = new ScriptedInput();
    Backends b;
    b.renderer = std::move(r);
    b.input = std::unique_ptr<InputBackend>(input);
    app = std::make_unique<Application>(std::move(b));
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    return true;
  }
  GameObject* BuildFixture(const std::string& file) {
    std::string why;
    auto doc =
        PropertyListReader::LoadFile(std::string(BRASQUELL_TEST_FIXTURES) + "/ui/" + file, &why);
    EXPECT_TRUE(doc) << why;
    if (!doc) return nullptr;
    UiLayoutBuild b = UiLayoutBuilder::Build(*doc, *World::current(), nullptr, file);
    for (const std::string& e : b.errors) ADD_FAILURE() << e;
    return b.root;
  }
  // Steps, then keeps the picture (and writes it when BRASQUELL_TEST_SCREENSHOT_DIR is set).
  void Frame(const std::string& shot = "") {
    app->Step();
    pixels = raw->ReadPixels(&w, &h);
    if (const char* dir = std::getenv("BRASQUELL_TEST_SCREENSHOT_DIR"); dir && !shot.empty())
      raw->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
  }
  // A pixel with the origin at the bottom left (UI coordinates).
  glm::u8vec4 Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(h - 1 - y) * w + x];
  }
  // Pixels of a screen rectangle (origin bottom left) for which `pred` holds.
  int Count(const Rect& r, const std::function<bool(glm::u8vec4)>& pred) const {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x)
        if (pred(Pixel(x, y))) ++n;
    return n;
  }
  static bool Bright(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }

  std::unique_ptr<Application> app;
  GlRenderer* raw = nullptr;
  ScriptedInput* input = nullptr;
  std::vector<glm::u8vec4> pixels;
  int w = 0, h = 0;
};
