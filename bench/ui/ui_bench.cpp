// A full-screen menu of 60 elements (panels, buttons with captions, a pager
// of cards) at 1280x720 offscreen: building it from its layout document,
// the main thread's layout and UI submission per frame, and the whole frame
// (glFinish before the clock stops).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "menus/layout/UiLayoutBuilder.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBatcher.h"
#include "storage/PropertyListReader.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Writes one object as a dictionary. The components and children come in as finished dictionaries
// set end to end, so a tree is built from the leaves up. Names go in unescaped and must not hold
// markup characters such as & or <.
std::string Obj(const std::string& name, const std::string& comps, const std::string& kids = "") {
  std::string s = "<dict><key>name</key><string>" + name + "</string><key>components</key><array>" +
                  comps + "</array>";
  // An object without children gets no such key at all, rather than an empty array.
  if (!kids.empty()) s += "<key>children</key><array>" + kids + "</array>";
  return s + "</dict>";
}
// The position comes first, then the size. Numbers are written with six decimals, so -700 becomes
// -700.000000.
std::string Rt(float x, float y, float w, float h) {
  return "<dict><key>type</key><string>RectTransform</string><key>anchoredPosition</key><array>"
         "<real>" +
         std::to_string(x) + "</real><real>" + std::to_string(y) +
         "</real></array><key>sizeDelta</key><array><real>" + std::to_string(w) + "</real><real>" +
         std::to_string(h) + "</real></array></dict>";
}
const char* kFill =
    "<dict><key>type</key><string>RectTransform</string><key>fill</key><true/></dict>";
// The prefix chooses the key: "@panel:button" loses its seven characters "@panel:" and is written
// under panel as "@button". Any other text, such as "#00000000" or "@pitchDark", goes unchanged
// under color.
std::string Image(const std::string& panelOrColor) {
  bool panel = panelOrColor.rfind("@panel:", 0) == 0;
  return "<dict><key>type</key><string>Image</string><key>" +
         std::string(panel ? "panel" : "color") + "</key><string>" +
         (panel ? "@" + panelOrColor.substr(7) : panelOrColor) + "</string></dict>";
}
std::string Text(const std::string& text, const std::string& font) {
  return "<dict><key>type</key><string>Text</string><key>text</key><string>" + text +
         "</string><key>font</key><string>" + font + "</string></dict>";
}

// 1 canvas + background + title + panel + 24 buttons with captions (48) +
// pager, content and 4 cards with titles = 60 elements.
std::string MenuDocument() {
  std::string buttons;
  const char* words[] = {"PLAY", "TEAMS", "SEASON", "CUP", "PARTY", "SHOOT-OUT"};
  // Four rows of six. The columns run from x = -700 to 700 in steps of 280, which leaves 30
  // between buttons 250 wide; the rows run from y = 210 down to -120 in steps of 110, which leaves
  // 20 between buttons 90 high. The caption depends on the column alone, so each row repeats the
  // same six words.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) {
      std::string n = "Button" + std::to_string(r) + std::to_string(c);
      buttons += Obj(n,
                     Rt(-700.0f + 280 * c, 210.0f - 110 * r, 250, 90) + Image("@panel:button") +
                         "<dict><key>type</key><string>Button</string></dict>",
                     Obj(n + "Label", std::string(kFill) + Text(words[c], "@button")));
    }
  std::string cards;
  // Every card has the position 0, 0, since placing them is left to the layout group of the
  // content object that holds them.
  for (int i = 0; i < 4; ++i)
    cards +=
        Obj("Card" + std::to_string(i), Rt(0, 0, 520, 220) + Image("@panel:card"),
            Obj("Card" + std::to_string(i) + "Title",
                std::string(kFill) + Text("Competition " + std::to_string(i + 1), "@heading")));
  // The padding of 700 at either end is (1920 - 520) / 2, the room a card 520 wide needs to stand
  // in the middle of the pager at both ends. With four cards and three gaps of 40 the content
  // comes to 1400 + 2080 + 120 = 3600 wide, so there is something to scroll.
  std::string pager = Obj(
      "Pager",
      Rt(0, -380, 1920, 260) + Image("#00000000") +
          "<dict><key>type</key><string>ScrollRect</string><key>content</key><string>Content</"
          "string>"
          "<key>horizontal</key><true/><key>vertical</key><false/></dict>"
          "<dict><key>type</key><string>SnappingPager</string></dict>",
      Obj("Content",
          "<dict><key>type</key><string>RectTransform</string><key>anchorMin</key><array><real>0</"
          "real>"
          "<real>0</real></array><key>anchorMax</key><array><real>0</real><real>1</real></array>"
          "<key>pivot</key><array><real>0</real><real>0.5</real></array><key>sizeDelta</key><array>"
          "<real>0</real><real>0</real></array></dict>"
          "<dict><key>type</key><string>HorizontalLayoutGroup</string><key>spacing</key><real>40</"
          "real>"
          "<key>fitContent</key><true/><key>childAlignment</key><string>MiddleLeft</string>"
          "<key>padding</key><array><real>700</real><real>700</real><real>0</real><real>0</real>"
          "</array></dict>",
          cards));
  // The buttons are children of the panel, while the pager stands beside the panel as a child of
  // the menu.
  std::string root =
      Obj("Menu", std::string(kFill) + "<dict><key>type</key><string>Canvas</string></dict>",
          Obj("Background", std::string(kFill) + Image("@pitchDark")) +
              Obj("Title", Rt(0, 440, 1600, 140) + Text("MAIN MENU", "@title")) +
              Obj("Panel", Rt(0, 45, 1760, 500) + Image("@panel:panel"), buttons) + pager);
  return "<plist version=\"1.0\"><dict><key>name</key><string>Bench</string><key>kind</key>"
         "<string>menu</string><key>root</key>" +
         root + "</dict></plist>";
}

// Adds up the time spent in the GL renderer over all frames. The sum never resets itself, so a
// measurement has to zero it after its warm-up frames.
class TimedRenderer : public Renderer {
 public:
  explicit TimedRenderer(std::unique_ptr<GlRenderer> gl) : gl_(std::move(gl)) {}
  void Render(World& world) override {
    auto t = Clock::now();
    gl_->Render(world);
    spent += Clock::now() - t;
  }
  const char* name() const override { return "timed gl"; }
  GlRenderer& gl() { return *gl_; }
  Clock::duration spent{};

 private:
  std::unique_ptr<GlRenderer> gl_;
};

struct Scene {
  std::unique_ptr<Application> app;
  // Borrowed: the application owns the renderer through its backends, so this pointer is good only
  // as long as the application is.
  TimedRenderer* timed = nullptr;
  GameObject* menu = nullptr;
};

// Sets up a hidden window, a camera with a black background and an event system, but no menu yet.
// If the renderer cannot be created, the benchmark is marked as skipped and nothing comes back, so
// callers must return at once.
std::optional<Scene> Open(benchmark::State& state, int msaa = 0) {
  // Must come before the renderer is created to have an effect on it. The final 0 keeps a driver
  // already set in the environment.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.visible = false;
  o.vsync = false;
  o.msaaSamples = msaa;
  std::string why;
  auto gl = GlRenderer::Create(o, &why);
  if (!gl) {
    state.SkipWithError(why.c_str());
    return std::nullopt;
  }
  Scene s;
  auto timed = std::make_unique<TimedRenderer>(std::move(gl));
  // Taken before the renderer is moved into the backends, as the unique pointer is empty
  // afterwards.
  s.timed = timed.get();
  Backends b;
  b.renderer = std::move(timed);
  b.input = std::make_unique<NullInput>();
  s.app = std::make_unique<Application>(std::move(b));
  Screen::Set(1280, 720, 96, false);
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  return s;
}

void BM_MenuBuildFromDocument(benchmark::State& state) {
  auto scene = Open(state);
  if (!scene) return;
  // Parsed once, outside the loop, so that only the building from the parsed document is measured.
  auto doc = PropertyListReader::Parse(MenuDocument());
  if (!doc) {
    state.SkipWithError("the bench's document does not parse");
    return;
  }
  Clock::duration spent{};
  int objects = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    UiLayoutBuild b = UiLayoutBuilder::Build(*doc, *World::current(), nullptr, "Bench.plist");
    // The clock stops here, before the counting, the destruction and the frame step. buildMs is
    // therefore the build alone, while the time the library reports covers the whole pass.
    spent += Clock::now() - t;
    if (!b) {
      state.SkipWithError(b.errors.empty() ? "build failed" : b.errors[0].c_str());
      return;
    }
    objects = static_cast<int>(b.root->GetComponentsInChildren<RectTransform>(true).size());
    // Each pass removes its menu and runs a frame before the next build, so that 200 passes do not
    // leave 200 menus in the world.
    World::current()->Destroy(b.root);
    scene->app->Step();
  }
  state.counters["buildMs"] = Ms(spent) / static_cast<double>(state.iterations());
  state.counters["elements"] = objects;
}
BENCHMARK(BM_MenuBuildFromDocument)->Unit(benchmark::kMillisecond)->Iterations(200);

// Per frame the focus moves to another button, so states and tints change.
// The argument: multisampling samples (a UI-only scene needs none).
void BM_MenuFrame(benchmark::State& state) {
  auto scene = Open(state, static_cast<int>(state.range(0)));
  if (!scene) return;
  auto doc = PropertyListReader::Parse(MenuDocument());
  UiLayoutBuild b = UiLayoutBuilder::Build(*doc, *World::current(), nullptr, "Bench.plist");
  if (!b) {
    state.SkipWithError("build failed");
    return;
  }
  auto buttons = b.root->GetComponentsInChildren<Button>();
  for (int i = 0; i < 10; ++i) scene->app->Step();  // glyphs into the atlas, first uploads
  // Waits for the warm-up's drawing, so that the first measured frame is not charged for it.
  glFinish();
  Clock::duration step{}, finish{}, batch{};
  double uiMs = 0.0;
  // Drops what the ten warm-up frames added.
  scene->timed->spent = {};
  UiDrawList list;
  long long n = 0;
  for (auto _ : state) {
    // Goes round the buttons: with 24 of them, frame 24 is back at the first. Selecting happens
    // before t0 and so is not part of the step time.
    buttons[static_cast<std::size_t>(n) % buttons.size()]->Select();
    auto t0 = Clock::now();
    scene->app->Step();
    auto t1 = Clock::now();
    uiMs += scene->timed->gl().uiMilliseconds();
    glFinish();
    auto t2 = Clock::now();
    // Runs after t2 and on its own clock, so this extra build is not in frameMs, though the
    // library's own time includes it.
    UiBatcher::Build(list);  // the layout and batching alone, once more
    batch += Clock::now() - t2;
    step += t1 - t0;
    finish += t2 - t1;
    ++n;
  }
  double k = static_cast<double>(std::max<long long>(1, n));
  // Only the step and the wait for GL, so it comes out below the time per iteration that the
  // library prints.
  state.counters["frameMs"] = (Ms(step) + Ms(finish)) / k;
  // Rendering happens inside the step, so this is a part of frameMs and not to be added to it.
  state.counters["renderSubmitMs"] = Ms(scene->timed->spent) / k;  // camera clear + UI
  state.counters["uiLayoutBatchMs"] = Ms(batch) / k;
  state.counters["uiLayoutAndSubmitMs"] = uiMs / k;  // the main thread's share for the UI
  // The draw calls and the quads are those of the last frame, unlike the times above, which are
  // means.
  state.counters["drawCalls"] = scene->timed->gl().drawCalls();
  state.counters["quads"] = list.quads;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(0)->Arg(4);
}  // namespace

BENCHMARK_MAIN();
