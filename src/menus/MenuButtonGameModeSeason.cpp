/*
 * Turns one card of the game-mode menu into a list of competition buttons, and handles a click on
 * each. AddEntries first strips the card of its own picture, texts and button role, then builds
 * one button from the layout for each season entry and hands it the shared menu and overlay. A
 * click later passes these to the base class, which opens the menu after the delay.
 */
#include "menus/MenuButtonGameModeSeason.h"

#include "menus/GameEngineFocusable.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "menus/SeasonTexts.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

std::vector<MenuButtonGameModeSeason*> MenuButtonGameModeSeason::AddEntries(
    GameObject* container, const std::vector<GameModeDefinition*>& entries,
    GameEngineMenu* seasonMenu, GameObject* loadingScreen) {
  std::vector<MenuButtonGameModeSeason*> made;
  if (!container) return made;
  // The card stops being a button itself: its entries are the buttons now.
  const std::string card = container->name();
  // The parts are named after the card, so its name is the prefix for each lookup; parts that are
  // not found are skipped.
  for (const char* part : {"Soon", "Art", "Number", "Text", "Focus"})
    if (GameObject* o = container->FindDescendant(card + part)) o->SetActive(false);
  if (auto* b = container->GetComponent<Button>()) b->interactable = false;
  if (auto* f = container->GetComponent<GameEngineFocusable>()) f->setEnabled(false);
  if (GameObject* title = container->FindDescendant(card + "Title"))
    if (auto* rt = title->GetComponent<RectTransform>()) rt->anchoredPosition.y = -36.0f;
  GameObject* list = GameObject::Create(card + "Entries", container);
  auto* listRt = list->AddComponent<RectTransform>();
  listRt->anchorMin = listRt->anchorMax = {0.5f, 1.0f};
  listRt->pivot = {0.5f, 1.0f};
  listRt->anchoredPosition = {0.0f, -150.0f};
  listRt->sizeDelta = {280.0f, 340.0f};
  // From here on the new list is the parent, so the rows are placed relative to it and not to the
  // card.
  container = list;
  constexpr float kRowHeight = 84.0f, kRowGap = 16.0f;
  for (GameModeDefinition* g : entries) {
    // Null entries and other game modes take no row and leave no gap.
    if (!g || g->gameMode != GameMode::Season) continue;
    GameObject* o = MenuLayouts::Build(kLayout, container);
    auto* b = o ? o->GetComponent<MenuButtonGameModeSeason>() : nullptr;
    if (!b) {
      Log::Error("MenuButtonGameModeSeason: the entry button cannot be built");
      // Each row uses the same layout, so one failure ends the loop; the buttons made so far are
      // still returned.
      break;
    }
    o->setName(std::string(kLayout) + "." + g->assetName);
    b->gameModeDefinition = g;
    b->menuGameModeSeason = seasonMenu;
    b->loadingScreen = loadingScreen;
    if (GameObject* l = o->FindDescendant("labelSeasonMode"))
      if (Text* t = l->GetComponent<Text>()) t->text = SeasonTexts::Upper(g->seasonsMenuTitle);
    // The offset counts finished buttons: the first row is at 0, the second at -100, the third at
    // -200.
    if (auto* rt = o->GetComponent<RectTransform>())
      rt->anchoredPosition.y = -float(made.size()) * (kRowHeight + kRowGap);
    made.push_back(b);
  }
  return made;
}

void MenuButtonGameModeSeason::OnClicked() {
  Log::Info("+++ MenuButtonGameModeSeason click");
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  OpenAfterOverlay(gameModeDefinition, loadingScreen, menuGameModeSeason);
}
