// brasquell --headless --input-script FILE: the whole game from the splash,
// driven by a script of input events at fixed 1/60 s frames.
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/brasquell/desktop/DesktopModule.h"
#include "apps/brasquell/desktop/WindowApp.h"
#include "engine/GameEngine.h"
#include "menus/Dialog.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"

namespace {
// Ends the run and takes the pictures; lives through every scene.
struct ScriptRunner : Component {
  std::vector<InputScriptEvent> events;
  // The run ends at the first update whose frame is greater than this, so a value of 101 still
  // lets frame 101 pass and quits in frame 102.
  long long lastFrame = 0;
  GlRenderer* gl = nullptr;
  long long frame = 0;
  // Index of the first event not yet handled. It only moves forward, so the events must be in
  // frame order: a late one placed early would hold back those behind it.
  std::size_t next = 0;
  // Pictures that could not be written. One is enough to turn the exit code from 0 to 1, but the
  // run itself goes on.
  int failures = 0;
  bool refuseQuit = false;
  long long stuckFrames = 0;
  // 1800 updates, which is 30 s at 60 frames a second.
  static constexpr long long kStuckFrames = 30 * 60;

  // Nothing to do for a player: no menu in front and no match on.
  void WatchForStuck() {
    const std::string scene = World::current()->activeSceneName();
    MenuManager* m = MenuManager::Get();
    const bool busy =
        scene == AppScenes::kSplash || scene == MenuManager::kGameScene || (m && m->CurrentMenu);
    stuckFrames = busy ? 0 : stuckFrames + 1;
    // Tested for equality, not "at least", so a stuck stretch is logged once, at its 1800th idle
    // frame. The next busy frame sets the count back to 0, and a later stretch can be logged
    // again.
    if (stuckFrames == kStuckFrames)
      Log::Error("InputScript: frame " + std::to_string(frame) + ": no menu open and no match " +
                 "running for 30 s in the scene '" + scene + "'");
  }
  // The quit dialog's ABORT, at once: a random run goes on to its end.
  void RefuseQuit() {
    MenuManager* m = MenuManager::Get();
    auto* d = m ? dynamic_cast<Dialog*>(m->CurrentMenu) : nullptr;
    // The dialog is recognised by its title alone, so this text must match the quit dialog's
    // exactly; with any other title the question stays open.
    if (d && d->labelTitle && d->labelTitle->text == "Exit Brasquell?") {
      Log::Info("InputScript: the quit question is answered no");
      d->OnRightButtonClicked();
    }
  }
  void Update() override {
    WatchForStuck();
    if (refuseQuit) RefuseQuit();
    // A picture asked for in frame f is the frame drawn last, seen in f + 1.
    while (next < events.size() && events[next].frame < frame) {
      // An event of frame 10 is reached when the counter is 11. Kinds other than screenshot and
      // quit are just stepped over here, as their input was scheduled on the input backend.
      const InputScriptEvent& e = events[next++];
      if (e.kind == InputScriptEvent::Kind::Screenshot) {
        if (gl && gl->SaveScreenshot(e.text)) {
          Log::Info("InputScript: screenshot " + e.text);
        } else {
          Log::Error("InputScript: line " + std::to_string(e.line) + ": cannot write " + e.text);
          ++failures;
        }
      } else if (e.kind == InputScriptEvent::Kind::Quit) {
        Log::Info("InputScript: quit at line " + std::to_string(e.line));
        Application::current().Quit(failures ? 1 : 0);
        // Events after a quit are not handled in this update, so no later picture is taken in it.
        return;
      }
    }
    if (frame > lastFrame) {
      Log::Info("InputScript: the run is over");
      Application::current().Quit(failures ? 1 : 0);
    }
    ++frame;
  }
};

}  // namespace

// Returns 2 when the script or the size cannot be used and 1 when pictures are wanted but no
// renderer can be made. The renderer exists only if the script has a screenshot event.
int DesktopModule::PlayScripted(const GlobalOptions& options) {
  std::ifstream in(options.inputScript, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Tests whether the file opened. An empty file passes, and its empty text goes to the parser.
  if (!in) {
    std::cerr << "brasquell: cannot read " << options.inputScript << "\n";
    return 2;
  }
  std::vector<std::string> errors;
  auto events = InputScript::Parse(text.str(), &errors);
  if (!events) {
    for (const std::string& e : errors) std::cerr << options.inputScript << ": " << e << "\n";
    return 2;
  }
  // The command line checked it; the default is the headless window's.
  const auto size = CommandLine::ParseSize(options.windowSize, 16, 8192);
  if (!size) {
    std::cerr << "brasquell: --size must look like 1280x720\n";
    return 2;
  }
  const int w = size->first, h = size->second;
  if (const int rc = WindowApp::PrepareGame(options)) return rc;
  std::string why;
  bool pictures = false;
  for (const InputScriptEvent& e : *events)
    pictures |= e.kind == InputScriptEvent::Kind::Screenshot;
  Backends backends;
  // The backends own the input device and are moved into the application below; this plain pointer
  // stays for scheduling the events.
  auto* input = new ScriptedInput();
  backends.input.reset(input);
  GlRenderer* gl = nullptr;
  if (pictures) {
    // Drawn offscreen, as the screenshot command does.
    auto renderer = WindowApp::OffscreenRenderer(w, h, &why);
    if (!renderer) {
      std::cerr << "brasquell: the script takes screenshots, but " << why << "\n";
      return 1;
    }
    gl = renderer.get();
    backends.renderer = std::move(renderer);
  }
  Screen::Set(w, h, 96, false);
  Application app(std::move(backends));
  Screen::Set(w, h, 96, false);
  InputScript::Schedule(*input, *events);
  GameEngine::Instance();
  PlayerProfile::Instance();
  GameObject* runnerObject = GameObject::Create("InputScriptRunner");
  GameObject::DontDestroyOnLoad(runnerObject);
  auto* runner = runnerObject->AddComponent<ScriptRunner>();
  runner->events = *events;
  runner->gl = gl;
  runner->refuseQuit = options.refuseQuit;
  // One frame past the last event, since a picture of frame 100 is saved in frame 101. Reading
  // only the last element relies on the frame order.
  runner->lastFrame = events->empty() ? 0 : events->back().frame + 1;
  if (options.maxSeconds > 0)
    runner->lastFrame = std::min(runner->lastFrame, InputScript::FrameAt(options.maxSeconds));
  // Without events the minimum above has just given 0, so the time limit alone sets the length
  // here.
  if (options.maxSeconds > 0 && events->empty())
    runner->lastFrame = InputScript::FrameAt(options.maxSeconds);
  AppScenes::RegisterAll();
  Log::Info("Application: started with the input script " + options.inputScript);
  SceneManager::LoadScene(AppScenes::kSplash);
  return app.Run(true);
}
