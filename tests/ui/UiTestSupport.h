/*
 * Gives UI tests a small running scene without a real window or font. SetUp builds an application
 * around scripted input, then a canvas, an event system and a font provider. A test adds panels
 * and buttons and sends presses; each press is put into the input and app->Step() runs the frame
 * that sees it, after which selected() tells where the focus is. The application owns the input
 * and the scene, so the raw pointers hold only until TearDown resets it.
 */
#pragma once
// A scene with a canvas, an event system and scripted input, plus a font
// whose glyphs are simple boxes, so layouts can be checked without SDL.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFont.h"

// Every character is half the size wide; blanks have no ink.
class BoxFont : public UiFont {
 public:
  explicit BoxFont(int px) : px_(px) {}
  int pixelSize() const override { return px_; }
  const UiGlyph* Glyph(char32_t c) override {
    // Each character is made once. References into an unordered_map survive a rehash, so a
    // returned pointer stays good as long as the font.
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return &it->second;
    UiGlyph g;
    // At 20 pixels a character advances 10 and its box is 8 by 14, starting 1 to the right and 14
    // above the baseline.
    g.advance = px_ * 0.5f;
    g.size = {px_ * 0.4f, px_ * 0.7f};
    g.offset = {px_ * 0.05f, -px_ * 0.7f};
    g.ink = c != U' ';
    return &glyphs_.emplace(c, g).first->second;
  }
  float ascent() const override { return px_ * 0.8f; }
  float lineHeight() const override { return px_ * 1.0f; }

 private:
  int px_;
  std::unordered_map<char32_t, UiGlyph> glyphs_;
};

class UiSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(1920, 1080, 96, false);
    // Drops a command source an earlier test may have set.
    EventSystem::SetCommandSource(nullptr);
    input = new ScriptedInput();
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    canvasObj = GameObject::Create("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>()->Fill();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Face and style are ignored, so text measures depend on the pixel size alone.
    UiFonts::SetProvider([](Text::Face, bool, int px) { return std::make_unique<BoxFont>(px); });
  }
  void TearDown() override {
    UiFonts::SetProvider(nullptr);
    app.reset();
  }
  GameObject* Panel(const char* name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvasObj);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  Button* AddButton(const char* name, glm::vec2 pos, GameObject* parent = nullptr) {
    return Panel(name, pos, {200, 80}, parent)->AddComponent<Button>();
  }
  // Holds a key for one frame, then lets go for one.
  void Tap(Key k) {
    input->state.setKey(k, true);
    app->Step();
    // The second frame lets the release be seen, so the next tap counts as a new press.
    input->state.setKey(k, false);
    app->Step();
  }
  void TapPad(int pad, PadButton b) {
    input->SetButton(pad, b, true);
    app->Step();
    input->SetButton(pad, b, false);
    app->Step();
  }
  Selectable* selected() const { return events->currentSelected(); }
  std::string selectedName() const {
    return selected() ? selected()->gameObject()->name() : std::string("(none)");
  }

  std::unique_ptr<Application> app;
  ScriptedInput* input = nullptr;
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};
