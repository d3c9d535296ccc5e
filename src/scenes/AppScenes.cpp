/*
 * Builds the splash, loading and menu scenes and registers them, with the match scene, under their
 * names. Every scene gets a camera, and the layouts come from MenuLayouts by name. In the menu
 * scene BuildMenu then links the finished menus by hand: it gives them pointers to one another, to
 * the loading canvas and to the game modes found in PlayerProfile. The main menu is begun last,
 * when those links are in place.
 */
#include "scenes/AppScenes.h"

#include "menus/Background.h"
#include "menus/MenuButtonGameModeQuickGame.h"
#include "menus/MenuButtonGameModeSeason.h"
#include "menus/MenuButtonGameModeSkillgame.h"
#include "menus/MenuButtonGameModeTutorial.h"
#include "menus/MenuGameMode.h"
#include "menus/MenuGameModePartyMode.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuGameModeSeason.h"
#include "menus/MenuGameSettings.h"
#include "menus/MenuHeader.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/QuitOnEscapeOrBack.h"
#include "menus/SplashScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "scenes/KitPreviewScene.h"
#include "scenes/MatchHandBack.h"
#include "services/GameEngineAudio.h"
#include "services/GameSounds.h"

namespace {
void AddCamera() {
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
}

// Takes the first mode whose asset name contains the given part. A party mode is passed over even
// when its name matches, so it can only be reached through PartyMode; no match gives null.
GameModeDefinition* ModeNamed(const PlayerProfile& pp, const char* part) {
  for (GameModeDefinition* g : pp.gameModeDefinitions)
    if (g && g->assetName.find(part) != std::string::npos && !g->partyMode) return g;
  return nullptr;
}

GameModeDefinition* PartyMode(const PlayerProfile& pp) {
  for (GameModeDefinition* g : pp.gameModeDefinitions)
    if (g && g->partyMode) return g;
  return nullptr;
}

// A null root, a missing child and a missing component all end as null, so one test at the call
// covers the three cases.
template <class T>
T* On(GameObject* root, const char* name) {
  GameObject* o = root ? root->FindDescendant(name) : nullptr;
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

namespace AppScenes {
void BuildSplash(World&) {
  AddCamera();
  MenuLayouts::Prepare();
  GameObject* root = GameObject::Create("SplashCanvas");
  root->AddComponent<Canvas>()->referenceResolution = {1920.0f, 1080.0f};
  root->AddComponent<RectTransform>()->Fill();
  MenuLayouts::Build("Splash", root);
  // The splash hands over to the loading scene; BuildLoading uses the same component to reach the
  // menus when its own menu fails.
  root->AddComponent<SplashScreen>()->sceneName = kLoading;
  root->AddComponent<QuitOnEscapeOrBack>();
}

void BuildLoading(World&) {
  AddCamera();
  MenuManager* manager = MenuLayouts::CreateMenuScene();
  manager->gameObject()->AddComponent<QuitOnEscapeOrBack>();
  if (!MenuLayouts::BuildMenu("MenuLoading", manager->gameObject())) {
    // Without its menu the loading scene would never end.
    Log::Error("AppScenes: the loading menu cannot be built, going on to the menus");
    manager->gameObject()->AddComponent<SplashScreen>()->sceneName = kMenu;
  }
}

void BuildMenu(World&) {
  AddCamera();
  // The set-up menus' kit pictures, for as long as the menu scene lives.
  GameObject::Create("KitPreview")->AddComponent<KitPreviewScene>();
  MenuManager* manager = MenuLayouts::CreateMenuScene();
  GameObject* root = manager->gameObject();
  GameObject* back = MenuLayouts::Build("MenuBackground", root);
  // The casts give null both for a menu that could not be built and for one of another class, so
  // the null tests below cover both.
  auto* main = dynamic_cast<MenuMain*>(MenuLayouts::BuildMenu("MenuMain", root));
  auto* modes = dynamic_cast<MenuGameMode*>(MenuLayouts::BuildMenu("MenuGameMode", root));
  auto* quick =
      dynamic_cast<MenuGameModeQuickGame*>(MenuLayouts::BuildMenu("MenuGameModeQuickGame", root));
  auto* settings =
      dynamic_cast<MenuGameSettings*>(MenuLayouts::BuildMenu("MenuGameSettings", root));
  GameEngineMenu* sides = MenuLayouts::BuildMenu("MenuSelectSide", root);
  GameEngineMenu* party = MenuLayouts::BuildMenu(MenuGameModePartyMode::kMenuName, root);
  GameEngineMenu* options = MenuLayouts::BuildMenu("MenuOptions", root);
  auto* seasons =
      dynamic_cast<MenuGameModeSeason*>(MenuLayouts::BuildMenu("MenuGameModeSeason", root));
  GameObject* header = MenuLayouts::Build("MenuHeader", root);
  // This has to follow the last Build, or a menu added later could come after the loading canvas
  // among the siblings.
  if (manager->canvasLoading) manager->canvasLoading->SetAsLastSibling();
  // Only these two menus are indispensable. Without them the scene stays unlinked and Begin is not
  // called, while a missing optional menu just leaves its links out or null.
  if (!main || !modes) {
    Log::Error("AppScenes: the main menus cannot be built");
    return;
  }
  main->menuGameMode = modes;
  main->background = back ? back->GetComponent<Background>() : nullptr;
  // The casts give the braced list a single element type. Menus that were not built are skipped,
  // so backToMenus holds no null.
  for (GameEngineMenu* m :
       {static_cast<GameEngineMenu*>(modes), static_cast<GameEngineMenu*>(quick), party,
        static_cast<GameEngineMenu*>(seasons)})
    if (m) main->backToMenus.push_back(m);
  modes->menuMain = main;
  if (quick) {
    quick->menuGameModeSelect = modes;
    quick->menuGameSettings = settings;
    quick->LoadingScreen = manager->canvasLoading;
  }
  if (settings) settings->menuSelectSide = sides;
  // The menus' music: the main menu starts it, the game-mode menu brings it back.
  modes->audioClipStandard = GameSounds::ForField("audioClipStandard");
  // The clip is only assigned here, and that must happen before main->Begin() at the end, since
  // the main menu starts the music.
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (audio && audio->audioSourceBackground)
    audio->audioSourceBackground->clip = modes->audioClipStandard;
  PlayerProfile* pp = PlayerProfile::Instance();
  // The quick-game and party buttons share one component class; what sets them apart is the mode
  // and the menu they are given.
  if (auto* b = On<MenuButtonGameModeQuickGame>(modes->gameObject(), "buttonQuickGame")) {
    b->gameModeDefinition = pp ? ModeNamed(*pp, "QuickGame") : nullptr;
    b->menuGameMode = quick;
    b->loadingScreen = manager->canvasLoading;
  }
  if (auto* b = On<MenuButtonGameModeQuickGame>(modes->gameObject(), "buttonPartyMode")) {
    b->gameModeDefinition = pp ? PartyMode(*pp) : nullptr;
    b->menuGameMode = party;
    b->loadingScreen = manager->canvasLoading;
  }
  if (auto* p = dynamic_cast<MenuGameModePartyMode*>(party)) {
    p->menuGameModeSelect = modes;
    p->menuQuickGameMode = quick;
    p->menuSelectSide = sides;
  }
  if (settings) settings->menuGameModePartyMode = party;
  // The competition entries are made from the profile's mode list, so they need the profile as
  // well as the season menu. Without either, the game-mode menu gets no season menu.
  if (seasons && pp) {
    seasons->menuGameModeSelect = modes;
    modes->menuGameModeSeason = seasons;
    MenuButtonGameModeSeason::AddEntries(modes->gameObject()->FindDescendant("buttonCompetitions"),
                                         pp->gameModeDefinitions, seasons, manager->canvasLoading);
  }
  // Accepts a null button, so the result of On can be passed straight in. With fewer than two
  // teams in the content the button's teams stay as they were.
  const auto teams = [&](MenuButtonGameModeTutorial* b, const char* mode) {
    if (!b || !pp) return;
    b->gameModeDefinition = ModeNamed(*pp, mode);
    // The first two teams of the content, the same every time.
    if (pp->teamDefinitions.size() >= 2) {
      b->team1 = pp->teamDefinitions[0];
      b->team2 = pp->teamDefinitions[1];
    }
  };
  teams(On<MenuButtonGameModeTutorial>(modes->gameObject(), "buttonTutorial"), "GameModeTutorial");
  if (auto* b = On<MenuButtonGameModeSkillgame>(modes->gameObject(), "buttonSkillGame")) {
    b->gameModeDefinition = pp ? ModeNamed(*pp, "GameModeSkillgame") : nullptr;
    b->audioClipBackgroundMusic =
        GameSounds::ForField("MenuButtonGameModeSkillgame.audioClipBackgroundMusic");
  }
  if (header) {
    if (auto* h = header->GetComponent<MenuHeader>()) {
      h->LoadingScreen = manager->canvasLoading;
      h->menuOptions = options;
    }
  }
  // Must stay the last step: the main menu begins with its links, music clip and buttons already
  // set.
  main->Begin();
}

// Stores builders only; nothing is built here. MatchHandBack is attached after GameScene::Build
// and only for a match started through this registration: DemoMatch builds the match scene
// directly and so runs without it.
void RegisterAll() {
  World::RegisterScene(kSplash, [](World& w) { BuildSplash(w); });
  World::RegisterScene(kLoading, [](World& w) { BuildLoading(w); });
  World::RegisterScene(kMenu, [](World& w) { BuildMenu(w); });
  World::RegisterScene(MenuManager::kGameScene, [](World& w) {
    GameScene::Build(w);
    MatchHandBack::Attach();
  });
}
}  // namespace AppScenes
