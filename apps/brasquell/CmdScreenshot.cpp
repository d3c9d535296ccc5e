// brasquell screenshot: renders frames offscreen and writes the last one as PNG.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "apps/brasquell/CelebrationShowcase.h"
#include "apps/brasquell/SkillgameShowcase.h"
#include "competitions/SeasonManager.h"
#include "competitions/records/GameModeDefinition.h"
#include "engine/GameEngine.h"
#include "hud/Hud.h"
#include "hud/MenuPause.h"
#include "hud/MenuRecord.h"
#include "match/Game.h"
#include "menus/MenuManager.h"
#include "menus/MenuPreview.h"
#include "menus/SeasonMenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/TtfRasterizer.h"
#include "platform/ui/Canvas.h"
#include "platform/util/MathUtil.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameScene.h"
#include "scenes/GameServices.h"
#include "scenes/KitPreviewScene.h"
#include "scenes/KitPreviewShowcase.h"
#include "scenes/MatchStart.h"
#include "scenes/Stadium.h"
#include "services/GameEngineQuality.h"

namespace {
struct Options {
  int frames = 1;
  std::string out = "screenshot.png";
  std::string size = "1280x720";
  int stadium = 1;
  float cameraX = 0.0f;
  bool stadiumOnly = false;
  int quality = -1;    // graphics quality level; -1: the stored or automatic one
  std::string mode;    // a game-mode entry's asset name; empty: the demonstration
  std::string menu;    // a layout document of data/ui, shown opened and settled
  std::string season;  // a competition state for the competition menus
  std::string scene;   // an application scene (Splash, Loading, Menu) as the game builds it
  SkillgameShowcase::Stage skillgame;  // with --mode GameModeSkillgame: where the course is
  bool skillgameStage = false;
  std::vector<std::string> kitPreview;  // TEAM KIT [TEAM2 KIT2]: the two kit pictures
  std::string celebration;              // goal or title: the match brought to it
};

// Writes the last frame; the file's name on success, the reason in `why` otherwise.
int Save(GlRenderer& renderer, const std::string& out, std::string& why) {
  std::string reason;
  if (!renderer.SaveScreenshot(out, &reason)) {
    why = "cannot write " + out + ": " + reason;
    return 1;
  }
  std::cout << out << "\n";
  return 0;
}

// The two kit pictures of TEAM KIT [TEAM2 KIT2]; the right side shows the
// next kit of the same team when no second team is given.
int KitPictures(const Options& o, Application& app, GlRenderer& raw, std::string& why) {
  const std::vector<std::string>& v = o.kitPreview;
  if (v.size() != 2 && v.size() != 4) {
    why = "--kit-preview takes TEAM KIT or TEAM KIT TEAM2 KIT2";
    return 2;
  }
  int kits[2] = {0, 0};
  for (std::size_t i = 1; i < v.size(); i += 2) {
    int kit = -1;
    const char* end = v[i].data() + v[i].size();
    auto [p, ec] = std::from_chars(v[i].data(), end, kit);
    if (ec != std::errc() || p != end || kit < 0 || kit > 3) {
      why = "--kit-preview: a kit is 0 to 3, not '" + v[i] + "'";
      return 2;
    }
    kits[i / 2] = kit;
  }
  if (v.size() < 4) kits[1] = (kits[0] + 1) % 4;
  GameServices::RegisterAll();
  GameEngine::Instance();
  PlayerProfile::Instance();
  KitPreviewRenderer* preview =
      KitPreviewShowcase::Build(v[0], kits[0], v.size() >= 4 ? v[2] : std::string(), kits[1]);
  if (!preview->Picture(0)) {
    why = "no team named '" + v[0] + "'";
    return 1;
  }
  app.StepFrames(std::max(30, o.frames));
  return Save(raw, o.out, why);
}

// The match's own menus (pause and statistics, replay) open over a running
// demonstration, as the player meets them.
bool IsMatchMenu(const std::string& name) {
  return name == MenuPause::kLayout || name == MenuRecord::kLayout;
}

bool OpenMatchMenu(Application& app, const std::string& name, std::string& why) {
  Hud* hud = app.world().FindObjectOfType<Hud>(true);
  if (!hud) {
    why = "the match has no overlay to open " + name + " from";
    return false;
  }
  const bool pause = name == MenuPause::kLayout;
  if (pause)
    hud->OnPauseClicked();
  else
    hud->OnRecordClicked();
  auto opened = [&] {
    Menu* m = pause ? static_cast<Menu*>(hud->menuPause) : hud->menuRecord;
    return m && m->IsOpen() && m->_canvasGroup && m->_canvasGroup->interactable;
  };
  if (!app.StepUntil(opened, 600)) {
    why = name + " did not open over the match" +
          (pause ? std::string() : " (a replay needs a video encoder and a second of play)");
    return false;
  }
  app.StepFrames(30);
  return true;
}

// Renders and writes the picture; a failure's reason goes to `why`, printed by the
// caller once everything here has shut down, so that it is the last line.
int Run(const Options& o, std::string& why) {
  auto size = CommandLine::ParseSize(o.size, 16, 8192);
  if (!size) {
    why = "--size must look like 1280x720, each side 16 to 8192";
    return 2;
  }
  const auto [w, h] = *size;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options ro;
  ro.width = w;
  ro.height = h;
  ro.visible = false;
  auto renderer = GlRenderer::Create(ro, &why);
  if (!renderer) return 1;
  GlRenderer* raw = renderer.get();
  TextRasterizer::SetCurrent(TtfRasterizer::Create());
  Backends b;
  b.renderer = std::move(renderer);
  Application app(std::move(b));
  if (!o.scene.empty()) {
    GameServices::RegisterAll();
    GameEngine::Instance();
    PlayerProfile::Instance();
    AppScenes::RegisterAll();
    if (o.scene == MenuManager::kGameScene || !SceneManager::LoadScene(o.scene)) {
      std::cerr << "brasquell screenshot: no scene '" << o.scene
                << "' (Splash, Loading or Menu; the match is the default)\n";
      return 2;
    }
    app.StepFrames(std::max(30, o.frames));
    if (!raw->SaveScreenshot(o.out)) return 1;
    std::cout << o.out << "\n";
    return 0;
  }
  if (!o.kitPreview.empty()) return KitPictures(o, app, *raw, why);
  if (!o.menu.empty() && !IsMatchMenu(o.menu)) {
    if (!o.season.empty() && !SeasonMenuPreview::Prepare(o.season, &why)) {
      SeasonMenuPreview::Finish();
      return 2;
    }
    // Set-up menus show their kit pictures through it.
    GameObject::Create("KitPreview")->AddComponent<KitPreviewScene>();
    if (!MenuPreview::Open(o.menu, &why)) return 1;
    // Opened, then time for the pager and the layout to come to rest.
    app.StepUntil(&MenuPreview::Opened, 600);
    if (!o.season.empty()) SeasonMenuPreview::AfterOpen();
    app.StepFrames(std::max(30, o.frames));
    const int rc = Save(*raw, o.out, why);
    if (!o.season.empty()) SeasonMenuPreview::Finish();
    return rc;
  }
  if (o.stadiumOnly) {
    GameObject* locations = Stadium::BuildLocations(app.world());
    for (GameObject* st : locations->children())
      st->SetActive(st->name() == "Stadium" + std::to_string(o.stadium));
    Stadium::BuildLight(app.world());
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform().setPosition({o.cameraX, 30, -100});
    camObj->transform().LookAt({o.cameraX, 0, 2});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 10.0f + (float(w) / h < 1.35f ? 1.5f : float(w) / h < 1.6f ? 1.0f : 0.0f);
  } else {
    // The match scene as the game runs it, from whatever the profile holds.
    GameServices::RegisterAll();
    GameEngine::Instance();
    // A demonstration: the quick-game entry, nobody playing; or the named
    // mode with player 1 on the home side, standing still.
    MatchStart::Options mo;
    mo.demo = o.mode.empty() && o.season.empty();
    PlayerProfile& pp = *PlayerProfile::Instance();
    if (!MatchStart::PrepareProfile(pp, mo, &why)) return 1;
    if (!o.mode.empty()) {
      GameModeDefinition* mode = nullptr;
      for (GameModeDefinition* g : pp.gameModeDefinitions)
        if (g->assetName == o.mode) mode = g;
      if (!mode) {
        why = "no game mode '" + o.mode + "'";
        return 1;
      }
      pp.selectedGameModeDefinition = mode;
    }
    // A competition's next match: the state asked for, against its opponent.
    if (!o.celebration.empty() && !o.season.empty()) {
      if (!SeasonMenuPreview::Prepare(o.season, &why)) {
        SeasonMenuPreview::Finish();
        return 2;
      }
      bool home = true;
      SeasonDefinition* season = pp.selectedGameModeDefinition->seasonDefinition;
      TeamDefinition* opponent =
          season ? SeasonManager::Instance()->getOpponent(*season, pp.selectedTeam1, home)
                 : nullptr;
      if (opponent) pp.selectedTeam2 = opponent;
    }
    RegisterGameScene();
    SceneManager::LoadScene("Game");
    if (!o.celebration.empty())
      if (GameObject* g = GameObject::Find("Game")) g->GetComponent<Game>()->skipIntro = true;
  }
  if (o.quality >= 0) GameEngineQuality::Instance()->SetQualityLevel(o.quality);
  if (o.skillgameStage) {
    app.StepFrames(2);
    if (!SkillgameShowcase::Reach(app, o.skillgame, &why)) return 1;
  }
  app.StepFrames(std::max(1, o.frames));
  if (!o.celebration.empty() && !CelebrationShowcase::Reach(app, o.celebration, &why)) return 1;
  if (IsMatchMenu(o.menu) && !OpenMatchMenu(app, o.menu, why)) return 1;
  if (Camera* c = Camera::main()) {
    glm::vec3 p = c->transform().position(), f = c->transform().forward();
    Log::Debugf(
        "Screenshot: camera at ({:.1f}, {:.1f}, {:.1f}) looking ({:.2f}, {:.2f}, {:.2f}), fov "
        "{:.1f}",
        p.x, p.y, p.z, f.x, f.y, f.z, c->fieldOfView);
  }
  const int rc = Save(*raw, o.out, why);
  if (!o.celebration.empty() && !o.season.empty()) SeasonMenuPreview::Finish();
  return rc;
}

const CommandRegistration kScreenshot(
    "screenshot", "Render offscreen and write the last frame as a PNG",
    [](CLI::App& sub, const GlobalOptions&) {
      static Options o;
      sub.add_option("--frames", o.frames, "Frames to run before the picture")
          ->check(CLI::Range(1, 100000));
      sub.add_option("--out", o.out, "PNG file to write");
      sub.add_option("--size", o.size, "Picture size, WxH")->check([](const std::string& v) {
        return CommandLine::ParseSize(v, 16, 8192)
                   ? std::string()
                   : std::string("must look like 1280x720, each side 16 to 8192");
      });
      sub.add_option("--stadium", o.stadium, "With --stadium-only: the stadium number")
          ->check(CLI::Range(0, 10));
      sub.add_option("--quality", o.quality, "Graphics quality level: 0 Low, 1 Medium, 2 High")
          ->check(CLI::Range(0, 2));
      sub.add_flag("--stadium-only", o.stadiumOnly, "Only the stadium, no match");
      sub.add_option("--mode", o.mode,
                     "A game-mode entry to show instead of the demonstration (GameModeSkillgame)");
      sub.add_option("--menu", o.menu,
                     "A layout of data/ui (MenuDemo, Dialog, ...), opened; MenuPause and "
                     "MenuRecord over the match");
      sub.add_option("--season", o.season,
                     "With --menu: a competition state ENTRY,SEASON,DAYS[,PAGE] "
                     "(GameModeSeasonLeagues,SeasonCoastlineLeagueShort,3,1)");
      sub.add_option("--scene", o.scene,
                     "An application scene (Splash, Loading, Menu) after --frames frames");
      sub.add_option("--skillgame-level", o.skillgame.level,
                     "With --mode GameModeSkillgame: play the levels before this one first")
          ->check(CLI::Range(1, 100));
      sub.add_flag("--skillgame-penalty", o.skillgame.penalty,
                   "With --skillgame-level: the level before ends with a ball missed");
      sub.add_flag("--skillgame-result", o.skillgame.result,
                   "With --mode GameModeSkillgame: the whole course played, the result screen");
      sub.add_option("--kit-preview", o.kitPreview,
                     "TEAM KIT [TEAM2 KIT2]: the set-up menu's two kit pictures (kit 0-3)")
          ->expected(2, 4);
      sub.add_option("--celebration", o.celebration,
                     "goal or title: a goal scored by team 1, or the final whistle on a 2:0 win "
                     "(with --mode and --season, a competition's deciding match)")
          ->check(CLI::IsMember({"goal", "title"}));
      sub.add_option("--camera-x", o.cameraX, "Camera position along the pitch")
          ->check([](const std::string& v) { return CommandLine::FiniteIn(v, -45.0, 45.0); });
      return std::function<int()>([&sub] {
        std::string why;
        o.skillgameStage =
            sub.count("--skillgame-level") || o.skillgame.penalty || o.skillgame.result;
        if (o.skillgameStage && o.mode != "GameModeSkillgame") {
          std::cerr << "brasquell screenshot: the --skillgame options need --mode "
                       "GameModeSkillgame\n";
          return 2;
        }
        const int rc = Run(o, why);
        if (rc != 0)  // after the renderer and the scene have shut down and logged
          std::cerr << "brasquell screenshot: " << (why.empty() ? "failed" : why) << std::endl;
        return rc;
      });
    });
}  // namespace
