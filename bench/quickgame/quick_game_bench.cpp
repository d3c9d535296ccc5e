// Opening the team selection with the shipped content: both competition
// lists and both team lists built from the templates, for each eligible
// competition on the left in turn (headless: no drawing, no logos painted).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "menus/GameEngineMenu.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "menus/MenuPictures.h"
#include "menus/PanelSeasonSmallPreviewNode.h"
#include "menus/PanelTeamNode.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "platform/ui/Graphic.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"

// paintLogos: the first drawn frame also paints every logo the lists show.
static void OpenTeamSelection(benchmark::State& state, bool paintLogos) {
  Paths::SetDataDirOverride(std::filesystem::temp_directory_path() / "bq_bench_quickgame");
  Screen::Set(1280, 720, 96, false);
  {
    // The application lives inside this block so that it is destroyed before the override is
    // cleared below, while paths still lead to the temporary directory.
    Application app;
    PlayerProfile* pp = PlayerProfile::Instance();
    MenuManager* manager = MenuLayouts::CreateMenuScene();
    auto* quick = dynamic_cast<MenuGameModeQuickGame*>(
        MenuLayouts::BuildMenu("MenuGameModeQuickGame", manager->gameObject()));
    GameObject* other = GameObject::Create("Other", manager->gameObject());
    auto* away = other->AddComponent<GameEngineMenu>();
    if (!quick || !pp->contentLoaded()) {
      state.SkipWithError("the team selection does not build");
      return;
    }
    // The loop does not stop at a match: if several definitions are quick game and not party mode,
    // the last one stays selected.
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->gameMode == GameMode::QuickGame && !g->partyMode) pp->selectedGameModeDefinition = g;
    std::vector<SeasonDefinition*> eligible;
    for (SeasonDefinition* s : pp->seasonDefinitions)
      if (s->isQuickGameEligible) eligible.push_back(s);
    std::size_t next = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // Takes the competitions in turn and wraps round: with three eligible, passes 0 to 4 open
      // numbers 0, 1, 2, 0 and 1. The time reported is therefore a mean over competitions whose
      // lists may differ in length.
      SeasonDefinition* s = eligible[next++ % eligible.size()];
      GameStore::SetString("QuickGame_LeftSeason", s->seasonName);
      GameStore::SetString("QuickGame_RightSeason", s->seasonName);
      // Emptied in every pass, not just once, and while the clock is paused, so that each pass has
      // its logos to paint and the emptying is not timed.
      if (paintLogos) MenuPictures::Clear();
      // Moves to the other, bare menu first, so that showing the team selection below is a real
      // change of menu in every pass.
      manager->ShowMenu(away, false, 0.0f);
      app.Step();  // the old entries go
      state.ResumeTiming();
      manager->ShowMenu(quick, false, 0.0f);  // rebuilds every entry
      app.Step();                             // and the first frame with them
      // Nothing is drawn here, so the pixels of each logo are asked for directly, on both sides.
      // Entries without an image or a sprite are passed over.
      if (paintLogos)
        for (bool left : {true, false}) {
          for (PanelTeamNode* n : quick->teamNodes(left))
            if (n->imageLogo && n->imageLogo->sprite)
              benchmark::DoNotOptimize(n->imageLogo->sprite->pixels());
          for (PanelSeasonSmallPreviewNode* n : quick->seasonNodes(left))
            if (n->imageLogo && n->imageLogo->sprite)
              benchmark::DoNotOptimize(n->imageLogo->sprite->pixels());
        }
    }
    // Read once after the loop, so it counts the left list of the last competition opened, not a
    // mean.
    state.counters["teams"] = static_cast<double>(quick->teamNodes(true).size());
  }
  Paths::ClearDataDirOverride();
}
static void BM_OpenTeamSelection(benchmark::State& state) {
  OpenTeamSelection(state, false);
}
static void BM_OpenTeamSelectionPaintingLogos(benchmark::State& state) {
  OpenTeamSelection(state, true);
}
BENCHMARK(BM_OpenTeamSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTeamSelectionPaintingLogos)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
