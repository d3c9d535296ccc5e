/*
 * Opens a single layout document by name in a newly made menu scene, with sample content in place
 * of what the game would supply. Open goes by the document's kind: a dialog is pushed over the
 * demo menu, a menu is shown as the current one, and anything else is just built. Opened can then
 * be asked whether the current menu is ready for input.
 */
#include "menus/MenuPreview.h"

#include "menus/Dialog.h"
#include "menus/DialogImageAndText.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "profile/PlayerProfile.h"

namespace {
void Set(Text* t, const char* text) {
  if (t) t->text = text;
}

GameEngineMenu* SampleDialog(const std::string& name) {
  // A dialog whose class the game adds in code (the lesson dialog): a plain one stands in.
  if (!Templates::Exists(name))
    Templates::Register(name, [name] {
      // The template keeps this function beyond the present call, so the name is captured by
      // value.
      GameObject* root = MenuLayouts::Build(name, nullptr);
      // A menu component the document already brings is kept; a second one would compete with it.
      if (root && !root->GetComponent<GameEngineMenu>()) root->AddComponent<Dialog>();
      return root;
    });
  if (Dialog* d = Dialog::Create(name)) {
    Set(d->labelHeader, "QUIT");
    Set(d->labelTitle, "Exit Brasquell?");
    Set(d->labelText, "Are you sure you want to close Brasquell?");
    Set(d->labelButtonLeft, "QUIT");
    Set(d->labelButtonRight, "ABORT");
    return d;
  }
  // Reached when the template gives no Dialog: the other dialog class is tried before giving up.
  if (DialogImageAndText* d = DialogImageAndText::Create(name)) {
    Set(d->labelTitle, "Champions!");
    Set(d->labelSubHeader, "TROPHY WON");
    Set(d->labelImageText, "LEAGUE CUP");
    Set(d->labelText,
        "Your team lifted the cup after a season to remember. The next one starts now.");
    Set(d->labelButtonLeft, "SHARE");
    Set(d->labelButtonRight, "CONTINUE");
    return d;
  }
  return nullptr;
}
// The set-up menus after the team selection show the content's first two teams.
void SampleTeams(const std::string& name) {
  if (name != "MenuGameSettings" && name != "MenuSelectSide") return;
  PlayerProfile* pp = PlayerProfile::Instance();
  // A selection already made is kept, and with fewer than two teams nothing is filled in.
  if (!pp || pp->selectedTeam1 || pp->teamDefinitions.size() < 2) return;
  pp->selectedTeam1 = pp->teamDefinitions[0];
  pp->selectedTeam2 = pp->teamDefinitions[1];
  // Takes the first quick-game mode that is not a party mode, unless a mode is already selected.
  for (GameModeDefinition* g : pp->gameModeDefinitions)
    if (!pp->selectedGameModeDefinition && g->gameMode == GameMode::QuickGame && !g->partyMode)
      pp->selectedGameModeDefinition = g;
}
}  // namespace

namespace MenuPreview {
bool Open(const std::string& name, std::string* why) {
  MenuLayouts::Prepare();
  const std::string kind = MenuLayouts::KindOf(name);
  // Checked before the scene is created, so an unreadable name leaves no scene objects behind.
  if (kind.empty()) {
    if (why) *why = "no readable layout named " + name;
    return false;
  }
  MenuManager* manager = MenuLayouts::CreateMenuScene();
  GameObject* root = manager->gameObject();
  std::vector<std::string> errors;
  auto fail = [&] {
    if (why) *why = errors.empty() ? "cannot open " + name : errors.front();
    return false;
  };
  if (kind == "dialog") {
    // Over the demo menu, as a dialog is seen in the game.
    if (GameEngineMenu* below = MenuLayouts::BuildMenu("MenuDemo", root, &errors))
      manager->ShowMenu(below, false, 0.0f);
    // Goes ahead even when the demo menu did not build; the dialog is then shown without it.
    GameEngineMenu* d = SampleDialog(name);
    if (!d) return fail();
    manager->PushMenu(d);
    return true;
  }
  if (kind == "menu") {
    SampleTeams(name);
    GameEngineMenu* menu = MenuLayouts::BuildMenu(name, root, &errors);
    if (!menu) return fail();
    manager->ShowMenu(menu, false, 0.0f);
    return true;
  }
  // Anything else (an overlay) is drawn as it is built, on top.
  return MenuLayouts::Build(name, root, &errors) ? true : fail();
}

bool Opened() {
  GameEngineMenuManager* m = GameEngineMenuManager::globalMenuManager();
  // With no manager or no current menu, as when only an overlay was built, there is nothing to
  // wait for.
  if (!m || !m->CurrentMenu) return true;
  GameEngineMenu* c = m->CurrentMenu;
  // Being open is not enough: the canvas group must also accept input, and a menu without one does
  // not count as opened.
  return c->IsOpen() && c->_canvasGroup && c->_canvasGroup->interactable;
}
}  // namespace MenuPreview
