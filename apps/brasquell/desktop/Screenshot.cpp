// brasquell screenshot: renders frames offscreen and writes the last one as PNG.
#include <charconv>
#include <cstdio>
#include <iostream>

#include "apps/brasquell/desktop/CelebrationShowcase.h"
#include "apps/brasquell/desktop/DesktopModule.h"
#include "apps/brasquell/desktop/SkillgameShowcase.h"
#include "apps/brasquell/desktop/WindowApp.h"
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
using Options = ScreenshotOptions;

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

}  // namespace

// A failure's reason goes to `why`, printed by the caller once everything here
// has shut down, so that it is the last line.
int DesktopModule::Screenshot(const Options& o, std::string& why) {
  auto size = CommandLine::ParseSize(o.size, 16, 8192);
  if (!size) {
    why = "--size must look like 1280x720, each side 16 to 8192";
    return 2;
  }
  const auto [w, h] = *size;
  auto renderer = WindowApp::OffscreenRenderer(w, h, &why);
  if (!renderer) return 1;
  GlRenderer* raw = renderer.get();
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
