#pragma once
// Menus made from layout documents (data/ui/NAME.plist): the menus' types
// in the builder's registry, the theme's transition lengths on the menu
// animations, and the dialog templates.
//
//   MenuLayouts::Prepare();
//   GameEngineMenu* demo = MenuLayouts::BuildMenu("MenuDemo", canvasObject);
//   Dialog* d = Dialog::Create();  // from data/ui/Dialog.plist
#include <string>
#include <string_view>
#include <vector>

class GameEngineMenu;
class GameObject;
class MenuManager;

namespace MenuLayouts {
// Registers the types and the templates "Dialog" and "DialogImageAndText";
// once is enough, again is harmless.
void Prepare();
// Builds the document below `parent`; its root's menu, or nullptr with the
// faults logged (and handed back in `errors` when given).
GameEngineMenu* BuildMenu(std::string_view name, GameObject* parent,
                          std::vector<std::string>* errors = nullptr);
// The document's root object, built below `parent` (any kind of document).
GameObject* Build(std::string_view name, GameObject* parent,
                  std::vector<std::string>* errors = nullptr);
// What every menu scene has: an event system and the "MenuManager" object
// with the menus' canvas (1920 x 1080 reference) and the loading overlay
// (LoadingOverlay.plist; none when it does not build). Prepares first.
MenuManager* CreateMenuScene();
// The kind the document names ("menu", "dialog", ...), empty when unreadable.
std::string KindOf(std::string_view name);
}  // namespace MenuLayouts
