/*
 * Turns named layout documents into objects and menus and sets up the scene that holds them.
 * Prepare registers the component types, so it has to run before a document that uses them is
 * built; CreateMenuScene does this first. Building collects faults as text, logs them and hands
 * them to the caller if a list was given.
 */
#include "menus/MenuLayouts.h"

#include "menus/Dialog.h"
#include "menus/DialogImageAndText.h"
#include "menus/GameEngineMenu.h"
#include "menus/GameEngineMenuAnimation.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/MenuManager.h"
#include "menus/layout/UiLayoutBuilder.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/io/Log.h"
#include "platform/scene/Templates.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "storage/GameEnginePropertyList.h"

namespace MenuLayouts {
void Prepare() {
  MenuLayoutTypes::Register(UiLayoutRegistry::Instance());
  const UiLayoutTheme& theme = UiLayoutTheme::Current();
  GameEngineMenuAnimation::SetLengths(theme.openSeconds, theme.closeSeconds);
  // Each function captures the name by value, since the loop variable does not outlive the loop.
  for (const char* name : {Dialog::kTemplate, DialogImageAndText::kTemplate})
    Templates::Register(name, [name] { return Build(name, nullptr); });
}

// A root can come back together with faults, so a caller that cares must look at the errors too.
// Null means that loading failed or the build gave no root.
GameObject* Build(std::string_view name, GameObject* parent, std::vector<std::string>* errors) {
  std::vector<std::string> faults;
  GameObject* root = nullptr;
  if (auto doc = UiLayoutBuilder::LoadDocument(name, &faults)) {
    UiLayoutBuild b =
        UiLayoutBuilder::Build(*doc, *World::current(), parent, std::string(name) + ".plist");
    root = b.root;
    faults.insert(faults.end(), b.errors.begin(), b.errors.end());
  }
  for (const std::string& f : faults) Log::Error("MenuLayouts: " + f);
  if (errors) errors->insert(errors->end(), faults.begin(), faults.end());
  return root;
}

GameEngineMenu* BuildMenu(std::string_view name, GameObject* parent,
                          std::vector<std::string>* errors) {
  GameObject* root = Build(name, parent, errors);
  if (!root) return nullptr;
  auto* menu = root->GetComponent<GameEngineMenu>();
  if (!menu) {
    const std::string why = std::string(name) + ".plist: " + root->name() + ": needs a menu";
    Log::Error("MenuLayouts: " + why);
    if (errors) errors->push_back(why);
    // The built object is removed here because the caller gets null and would have no way to reach
    // it.
    GameObject::Destroy(root);
  }
  return menu;
}

MenuManager* CreateMenuScene() {
  Prepare();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* root = GameObject::Create(MenuManager::kObjectName);
  root->SetActive(false);  // the manager wakes with its overlay in place
  root->AddComponent<Canvas>()->referenceResolution = {1920.0f, 1080.0f};
  root->AddComponent<RectTransform>()->Fill();
  GameObject* loading = Build("LoadingOverlay", root);
  auto* manager = root->AddComponent<MenuManager>();
  manager->canvasLoading = loading;
  root->SetActive(true);
  return manager;
}

// Returns an empty text if the document does not load, has no kind, or its kind is not text.
// Loading faults are dropped here without being logged.
std::string KindOf(std::string_view name) {
  std::vector<std::string> faults;
  auto doc = UiLayoutBuilder::LoadDocument(name, &faults);
  if (!doc) return {};
  const PropertyListValue* kind = doc->Find("kind");
  const std::string* text = kind ? kind->get<std::string>() : nullptr;
  return text ? *text : std::string();
}
}  // namespace MenuLayouts
