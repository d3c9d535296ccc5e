// A menu scene built by code: a "MenuManager" with its canvas, an event
// system, scripted input, and menus that note every callback they hear.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngineTesting.h"
#include "menus/Dialog.h"
#include "menus/GameEngineFocusable.h"
#include "menus/GameEngineMenuAnimation.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"
#include "storage/GameEngineStorage.h"

// Every callback, as "<menu>.<callback>", in the order heard.
inline std::vector<std::string>& CallbackLog() {
  // An inline function has one static for the whole program, so all test files that include this
  // header share the log. It outlives a test, which is why SetUp clears it.
  static std::vector<std::string> log;
  return log;
}

// Each override notes its callback before calling the base, so anything the base sets off in turn
// appears later in the log.
class RecordingMenu : public Menu {
 public:
  // A menu named "Below" writes "Below.Open"; give menus different names when the order between
  // them matters.
  void Note(const char* what) { CallbackLog().push_back(gameObject()->name() + "." + what); }
  void OnMenuOpen() override {
    Note("Open");
    Menu::OnMenuOpen();
  }
  void OnMenuOpened() override {
    Note("Opened");
    Menu::OnMenuOpened();
  }
  void OnMenuClose() override {
    Note("Close");
    Menu::OnMenuClose();
  }
  void OnMenuClosed() override {
    Note("Closed");
    Menu::OnMenuClosed();
  }
  void OnMenuShow() override {
    Note("Show");
    Menu::OnMenuShow();
  }
  void OnMenuPop() override {
    Note("Pop");
    Menu::OnMenuPop();
  }
  void OnMenuPoped() override {
    Note("Poped");
    Menu::OnMenuPoped();
  }
  void OnMenuPush() override {
    Note("Push");
    Menu::OnMenuPush();
  }
  void OnMenuPushed() override {
    Note("Pushed");
    Menu::OnMenuPushed();
  }
};

// SetUp builds an application on scripted input, with a scene holding an event system and a
// MenuManager; TearDown takes it apart again. Nothing advances by itself: tests change the input
// and then step frames.
class MenuFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDialogTemplate = "TestDialog";

  void SetUp() override {
    // A parameterised test's name ("Case/Param") would make a nested directory
    // whose parent outlives the test.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id and the test's name keep runs at the same time apart. The directory is
    // emptied first, in case an earlier run with the same id left something in it.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("bq_menus_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dataDir_);
    // Set before the application exists, so what it loads or saves goes to the temporary directory
    // from the start.
    Paths::SetDataDirOverride(dataDir_);
    Screen::Set(1280, 720, 96, false);
    ClearStatics();
    CallbackLog().clear();
    // The application owns this object through the unique_ptr below; the raw pointer is for tests
    // to script input and is valid until TearDown resets the application.
    input = new ScriptedInput();
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    // A test that wants the empty scene must clear the flag before this SetUp runs. manager,
    // managerObj and loading then stay null, so MakeMenu and the dialog helpers are of no use to
    // it.
    if (!buildScene_) return;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    managerObj = GameObject::Create(MenuManager::kObjectName);
    managerObj->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    managerObj->AddComponent<RectTransform>()->Fill();
    loading = GameObject::Create("canvasLoading", managerObj);
    loading->AddComponent<RectTransform>()->Fill();
    loading->AddComponent<Image>()->color = {0, 0, 0, 1};
    // Added last, when the canvas and "canvasLoading" already exist on and under its object.
    manager = managerObj->AddComponent<MenuManager>();
    RegisterDialogTemplate();
  }
  void TearDown() override {
    // The application goes first, while the singletons and the data directory are still in place
    // for anything its scene does on the way out. The directory is removed last.
    app.reset();
    ClearStatics();
    GameEngineTesting::ResetAll();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dataDir_);
  }
  // Called at both ends of a test: before, so nothing from an earlier test is picked up, and
  // after, so no hook or instance outlives the scene it belonged to.
  static void ClearStatics() {
    GameEngineInput::ResetForTests();
    GameEngineAudio::ResetForTests();
    GameEngineStorage::ResetForTests();
    GameEngineKeyHandler::menuState = nullptr;
    GameEngineMenu::showNewsFeed = nullptr;
    GameEngineMenu::newsFeedShowing = nullptr;
  }

  template <class M = RecordingMenu>
  M* MakeMenu(const std::string& name) {
    GameObject* o = GameObject::Create(name, managerObj);
    o->AddComponent<RectTransform>();
    return o->AddComponent<M>();
  }
  // A button with a caption and a "Focus" frame, highlighted by a focusable.
  Button* AddButton(GameObject* parent, const std::string& name, glm::vec2 pos) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = {200, 60};
    o->AddComponent<Image>()->color = {0.1f, 0.3f, 0.2f, 1};
    auto* b = o->AddComponent<Button>();
    // The caption's object is named after the button, as in "labelPlay", which is how tests find
    // it.
    GameObject* label = GameObject::Create("label" + name, o);
    label->AddComponent<RectTransform>()->Fill();
    label->AddComponent<Text>()->text = name;
    GameObject* focus = GameObject::Create("Focus", o);
    focus->AddComponent<RectTransform>()->Fill();
    focus->AddComponent<Image>()->color = {1, 0.8f, 0.2f, 1};
    // The focusable comes last, when the caption and the frame exist. Activation is off by
    // default; switched on without a list, it uses the child named "Focus".
    auto* f = o->AddComponent<GameEngineFocusable>();
    f->activateFocusObject = true;
    return b;
  }
  static void RegisterDialogTemplate() {
    // SetUp runs for each test, but the template needs registering just once per process.
    if (Templates::Exists(kDialogTemplate)) return;
    Templates::Register(kDialogTemplate, [] {
      GameObject* root = GameObject::Create("Dialog");
      root->SetActive(false);  // woken once whole
      root->AddComponent<RectTransform>();
      // Each label shows its own name, so a test can tell a text that was left alone from one that
      // was changed.
      for (const char* t : {"labelHeader", "labelTitle", "labelText"}) {
        GameObject* o = GameObject::Create(t, root);
        o->AddComponent<RectTransform>();
        o->AddComponent<Text>()->text = t;
      }
      const char* sides[] = {"Left", "Right", "Middle"};
      const float xs[] = {-250, 250, 0};
      // Names and positions pair up by index: Left at -250, Right at 250, Middle at 0. Each side
      // is a chain of three: the panel that is shown or hidden, the image that takes the press,
      // and the caption inside it.
      for (int i = 0; i < 3; ++i) {
        GameObject* panel = GameObject::Create(std::string("panelButton") + sides[i], root);
        panel->AddComponent<RectTransform>()->anchoredPosition = {xs[i], -200};
        GameObject* image = GameObject::Create(std::string("buttonImage") + sides[i], panel);
        image->AddComponent<RectTransform>()->sizeDelta = {200, 60};
        image->AddComponent<Image>();
        image->AddComponent<Button>();
        image->AddComponent<GameEngineFocusable>();
        GameObject* label = GameObject::Create(std::string("labelButton") + sides[i], image);
        label->AddComponent<RectTransform>()->Fill();
        label->AddComponent<Text>()->text = "caption";
      }
      // Added once the whole tree is there, while the root is still inactive.
      root->AddComponent<Dialog>();
      return root;
    });
  }

  GameEngineInput* in() { return GameEngineInput::Instance(); }
  void Step(int frames = 1) { app->StepFrames(frames); }
  // Sixty frames a second, rounded to the nearest: 1 gives 60. Without the added half, a product
  // just under a whole number would lose a frame.
  void Seconds(float s) { app->StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Steps until the menu has opened (at most two seconds).
  bool UntilOpened(GameEngineMenu* m) {
    // The canvas group may not exist yet, so it is tested first. Open alone is not enough: the
    // menu must also take input. After 120 frames the result is false, so callers assert on it.
    return app->StepUntil(
        [&] { return m->_canvasGroup && m->_canvasGroup->interactable && m->IsOpen(); }, 120);
  }
  // Down for one frame and up for the next. The second step lets the release be seen, so another
  // tap of the same key counts as a new press; each tap costs two frames.
  void Tap(Key k) {
    input->state.setKey(k, true);
    Step();
    input->state.setKey(k, false);
    Step();
  }
  // The same two frames for a controller; pad is the number ConnectController returned.
  void TapPad(int pad, PadButton b) {
    input->SetButton(pad, b, true);
    Step();
    input->SetButton(pad, b, false);
    Step();
  }
  GameObject* selected() { return in()->currentSelectedGameObject(); }
  // Hands over the log and leaves it empty, so the next call returns just what was heard since
  // this one.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(CallbackLog());
    return out;
  }

  bool buildScene_ = true;  // false: an empty scene
  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app;
  ScriptedInput* input = nullptr;
  GameObject* managerObj = nullptr;
  GameObject* loading = nullptr;
  MenuManager* manager = nullptr;
};
