// The shipped layouts (data/ui): the dialog templates and the demo menu, built
// by the layout builder and driven headless with scripted input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MenuFixture.h"
#include "menus/DialogImageAndText.h"
#include "menus/MenuDemo.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuPreview.h"
#include "menus/layout/UiLayoutBuilder.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/ui/SnappingPager.h"

namespace {
// Every test here starts with the demo already opened through MenuPreview. buildScene_ is cleared
// before MenuFixture::SetUp runs, and manager is then taken from MenuManager::Get() once the
// preview has opened its menu.
struct LayoutFixture : MenuFixture {
  void SetUp() override {
    buildScene_ = false;
    MenuFixture::SetUp();
    std::string why;
    ASSERT_TRUE(MenuPreview::Open("MenuDemo", &why)) << why;
    manager = MenuManager::Get();
    ASSERT_NE(manager, nullptr);
    demo = dynamic_cast<MenuDemo*>(manager->CurrentMenu);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(UntilOpened(demo));
  }
  // Searches only below the demo's own object. Elements of a dialog have to be looked up from the
  // dialog's gameObject() or its fields instead.
  GameObject* Named(const char* name) { return demo->gameObject()->FindDescendant(name); }
  Button* ButtonNamed(const char* name) {
    GameObject* o = Named(name);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  // Null when the menu in front is not a Dialog, so the ASSERT_NE after each call also proves that
  // the key press opened one.
  Dialog* FrontDialog() { return dynamic_cast<Dialog*>(manager->CurrentMenu); }
  MenuDemo* demo = nullptr;
};
}  // namespace

TEST_F(LayoutFixture, ShippedLayoutsAreSound) {
  // The menu types must be in the registry before the folder is checked against it. Each fault is
  // added as its own failure, so one run lists them all.
  MenuLayoutTypes::Register(UiLayoutRegistry::Instance());
  const auto faults = UiLayoutBuilder::CheckFolder(UiLayoutBuilder::Folder());
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(LayoutFixture, DialogTemplatesFindEveryElementByName) {
  Dialog* d = Dialog::Create();
  ASSERT_NE(d, nullptr);
  // Plain const void pointers let fields of different types share one table. EXPECT_NE carries on
  // after a failure, so a single run names each field that was left null.
  const std::pair<const char*, const void*> fields[] = {
      {"panelButtonLeft", d->panelButtonLeft},
      {"panelButtonRight", d->panelButtonRight},
      {"panelButtonMiddle", d->panelButtonMiddle},
      {"buttonImageLeft", d->buttonImageLeft},
      {"buttonImageRight", d->buttonImageRight},
      {"buttonImageMiddle", d->buttonImageMiddle},
      {"labelHeader", d->labelHeader},
      {"labelTitle", d->labelTitle},
      {"labelText", d->labelText},
      {"labelButtonLeft", d->labelButtonLeft},
      {"labelButtonRight", d->labelButtonRight},
      {"labelButtonMiddle", d->labelButtonMiddle},
      {"menuManager", d->menuManager},
  };
  for (const auto& [name, p] : fields) EXPECT_NE(p, nullptr) << name;
  // A new dialog starts without button text and with its middle button hidden; this is the state
  // before a caller fills it in.
  EXPECT_TRUE(d->labelButtonRight->text.empty());
  EXPECT_FALSE(d->panelButtonMiddle->activeSelf());

  DialogImageAndText* i = DialogImageAndText::Create();
  ASSERT_NE(i, nullptr);
  const std::pair<const char*, const void*> imageFields[] = {
      {"panelButtonLeft", i->panelButtonLeft},
      {"panelButtonRight", i->panelButtonRight},
      {"panelSubHeader", i->panelSubHeader},
      {"panelImage", i->panelImage},
      {"panelText", i->panelText},
      {"labelImageText", i->labelImageText},
      {"labelText", i->labelText},
      {"labelSubHeader", i->labelSubHeader},
      {"labelTitle", i->labelTitle},
      {"labelButtonLeft", i->labelButtonLeft},
      {"labelButtonRight", i->labelButtonRight},
      {"buttonImageLeft", i->buttonImageLeft},
      {"buttonImageRight", i->buttonImageRight},
      {"image", i->image},
      {"bigImage", i->bigImage},
  };
  for (const auto& [name, p] : imageFields) EXPECT_NE(p, nullptr) << name;
  // The big image is bound although its object starts inactive, so a hidden element still has to
  // be found by name.
  EXPECT_FALSE(i->bigImage->gameObject()->activeSelf());
  EXPECT_TRUE(i->labelButtonLeft->text.empty());
}

TEST_F(LayoutFixture, KeyboardAsksToQuitAndAborts) {
  EXPECT_EQ(selected(), Named("buttonPlay"));  // the document's initial focus
  // The focus is set directly, so this test does not depend on the arrow route from buttonPlay to
  // buttonQuit.
  in()->SelectObject_(Named("buttonQuit"));
  Tap(Key::Return);
  Dialog* d = FrontDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(UntilOpened(d));
  EXPECT_EQ(d->labelTitle->text, "Exit Brasquell?");
  EXPECT_EQ(selected(), d->buttonImageRight->gameObject());  // ABORT
  // One flag covers both answers: it has to stay false through the abort and turn true only after
  // the second dialog's QUIT.
  bool quit = false;
  demo->onQuit = [&] { quit = true; };
  Tap(Key::Left);
  EXPECT_EQ(selected(), d->buttonImageLeft->gameObject());
  // Left and then Right brings the focus back to the right button, so the Return that follows
  // aborts.
  Tap(Key::Right);
  Tap(Key::Return);
  EXPECT_FALSE(quit);
  EXPECT_EQ(manager->CurrentMenu, demo);
  EXPECT_EQ(selected(), Named("buttonQuit"));
  // The close gets a second to finish. After it no object named "Dialog" may be found, so a
  // dismissed dialog does not pile up in the scene.
  Seconds(1);
  EXPECT_EQ(GameObject::Find("Dialog"), nullptr);

  // The back key asks too; the dialog's QUIT runs the quit.
  Tap(Key::Escape);
  d = FrontDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(UntilOpened(d));
  // The focus starts on ABORT at the right, so a single Left reaches QUIT.
  Tap(Key::Left);
  Tap(Key::Return);
  EXPECT_TRUE(quit);
}

TEST_F(LayoutFixture, ControllerTurnsThePagesAndShowsTheFocus) {
  const int pad = input->ConnectController();
  // One frame passes so that the newly connected controller is noticed before its buttons are
  // used.
  Step();
  auto* pager = Named("pagerModes")->GetComponent<SnappingPager>();
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->pageCount(), 5);
  const glm::vec4 accent = UiLayoutTheme::Current().Color("@accent").value();
  // Builds the element name from the page index, so dot(2) reads "dot2". It looks the image up on
  // each call and so returns the colour of that moment.
  auto dot = [&](int i) {
    return Named(("dot" + std::to_string(i)).c_str())->GetComponent<Image>()->color;
  };
  EXPECT_EQ(dot(0), accent);
  // Two right presses lead from page 0 to page 2, and one left press then leads to page 1. The
  // page number and the dots are checked straight after the taps, while settled() is only expected
  // after another second of scrolling.
  TapPad(pad, PadButton::RightShoulder);
  TapPad(pad, PadButton::RightShoulder);
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_EQ(dot(2), accent);
  EXPECT_NE(dot(0), accent);
  TapPad(pad, PadButton::LeftShoulder);
  EXPECT_EQ(pager->currentPage(), 1);
  Seconds(1);
  EXPECT_TRUE(pager->settled());

  // With a controller, the focused button shows its outline.
  in()->SelectObject_(Named("buttonPlay"));
  EXPECT_TRUE(Named("buttonPlayFocus")->activeSelf());
  TapPad(pad, PadButton::A);
  Dialog* d = FrontDialog();
  ASSERT_NE(d, nullptr);
  // The pager was left on page 1, and that page decides which mode is played.
  EXPECT_EQ(demo->lastPlayed, "cardCompetition");  // the card in front
  ASSERT_TRUE(UntilOpened(d));
  EXPECT_FALSE(d->panelButtonLeft->activeSelf());  // only "OK"
  EXPECT_TRUE(d->panelButtonRight->activeSelf());
  // The one button has the focus, and shows it; the menu below does not.
  EXPECT_EQ(selected(), d->buttonImageRight->gameObject());
  EXPECT_TRUE(d->gameObject()->FindDescendant("buttonImageRightFocus")->activeSelf());
  EXPECT_FALSE(Named("buttonPlayFocus")->activeSelf());
  TapPad(pad, PadButton::A);
  EXPECT_EQ(manager->CurrentMenu, demo);
  EXPECT_EQ(selected(), Named("buttonPlay"));
}

TEST_F(LayoutFixture, MouseOpensTheCreditsAndTurnsPages) {
  // Clicks the centre of an element. screenRect() and the mouse position count y from opposite
  // edges, so y is flipped: with a height of 1080, a centre at 200 becomes 880. Press and release
  // each get their own frame, otherwise the button would never be seen as held.
  auto click = [&](GameObject* o) {
    Rect r = o->GetComponent<RectTransform>()->screenRect();
    input->state.mousePosition = {r.center().x, Screen::height() - r.center().y};
    input->state.mouseButtons[0] = true;
    Step();
    input->state.mouseButtons[0] = false;
    Step();
  };
  auto* pager = Named("pagerModes")->GetComponent<SnappingPager>();
  click(Named("buttonNext"));
  EXPECT_EQ(pager->currentPage(), 1);
  click(Named("buttonPrev"));
  EXPECT_EQ(pager->currentPage(), 0);
  click(Named("buttonCredits"));
  auto* d = dynamic_cast<DialogImageAndText*>(manager->CurrentMenu);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(UntilOpened(d));
  EXPECT_FALSE(d->panelButtonLeft->activeSelf());
  click(d->buttonImageRight->gameObject());
  EXPECT_EQ(manager->CurrentMenu, demo);
}

TEST_F(LayoutFixture, FocusColoursComeFromTheThemeUnlessTheDocumentNamesThem) {
  const UiLayoutTheme& theme = UiLayoutTheme::Current();
  // buttonTeams stands for a button whose document names no colours, so it must take both from the
  // theme. buttonPlay names its normal colour, and that one must win.
  auto* teams = Named("buttonTeams")->GetComponent<GameEngineFocusable>();
  ASSERT_NE(teams, nullptr);
  EXPECT_EQ(teams->colorNormal, theme.focusNormal);
  EXPECT_EQ(teams->colorFocus, theme.focusHighlight);
  auto* play = Named("buttonPlay")->GetComponent<GameEngineFocusable>();
  EXPECT_EQ(play->colorNormal, theme.Color("@textDark").value());  // dark on the accent
  // Explicit focus objects (names are unique in a document): the outline.
  EXPECT_EQ(play->listFocusObjects, std::vector<GameObject*>{Named("buttonPlayFocus")});
  EXPECT_EQ(play->listTextObjects.size(), 1u);
}

TEST_F(LayoutFixture, StartGameShowsTheLoadingOverlayOfItsDocument) {
  // An empty builder is enough, since only the scene's loading is observed, not its content.
  World::RegisterScene(MenuManager::kGameScene, [](World&) {});
  GameObject* overlay = manager->canvasLoading;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->name(), "canvasLoading");
  EXPECT_FALSE(overlay->activeSelf());
  std::vector<std::string> loaded;
  app->world().AddSceneLoadedListener([&](const std::string& s) { loaded.push_back(s); });
  manager->StartGame(demo);
  EXPECT_FALSE(demo->gameObject()->activeSelf());
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_EQ(manager->gameObject()->children().back(), overlay);  // over every menu
  // 7.9 and 0.2 seconds add up to 8.1, so the two checks lie on either side of an eight second
  // delay.
  Seconds(7.9f);
  EXPECT_TRUE(loaded.empty());
  Seconds(0.2f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(LayoutFixture, ArrowsLeadFromTheGridIntoThePager) {
  auto* pager = Named("pagerModes")->GetComponent<SnappingPager>();
  // The route is buttonControls, buttonNext, buttonPrev and back over the same two steps. Return
  // is pressed on both pager buttons on the way, so the page goes from 0 to 1 and back to 0 while
  // the focus stays where it was.
  in()->SelectObject_(Named("buttonControls"));
  Tap(Key::Left);
  GameObject* s = selected();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s, Named("buttonNext"));
  Tap(Key::Return);  // turns the page
  EXPECT_EQ(pager->currentPage(), 1);
  Tap(Key::Left);
  EXPECT_EQ(selected(), Named("buttonPrev"));
  Tap(Key::Return);
  EXPECT_EQ(pager->currentPage(), 0);
  Tap(Key::Right);
  Tap(Key::Right);
  EXPECT_EQ(selected(), Named("buttonControls"));  // back where it left the grid
}

namespace {
// The shipped document's text with one substitution, checked from a file.
std::vector<std::string> CheckEdited(const std::string& name, const std::string& from,
                                     const std::string& to) {
  const auto source = UiLayoutBuilder::Folder() / (name + ".plist");
  std::ifstream in(source);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the first occurrence is replaced, so the searched text must be long enough for its first
  // match to be the intended one.
  const auto at = text.find(from);
  // An outdated pattern comes back as a single fault. It passes the caller's count of one but
  // fails its prefix check, which prints this message.
  if (at == std::string::npos) return {"substitution not found: " + from};
  text.replace(at, from.size(), to);
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("bq_menu_check_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The copy keeps the document's own file name, because the faults begin with it.
  const auto file = dir / (name + ".plist");
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before it is checked.
  std::ofstream(file) << text;
  auto faults = UiLayoutBuilder::CheckFile(file);
  std::filesystem::remove_all(dir);
  return faults;
}
}  // namespace

TEST_F(LayoutFixture, CheckNamesTheFaultsOfTheMenusTypes) {
  MenuLayoutTypes::Register(UiLayoutRegistry::Instance());
  struct Case {
    const char* file;
    std::string from, to;
    std::string element;  // the fault names it
  };
  // The searched texts include the line breaks and tabs of the shipped files, so indenting a
  // layout differently means updating them here.
  const Case cases[] = {
      // An unknown field of a menu type.
      {"Dialog", "<string>Dialog</string>\n\t\t\t</dict>",
       "<string>Dialog</string>\n\t\t\t\t<key>dontCloseOnClick</key>\n\t\t\t\t<true/>\n\t\t\t</"
       "dict>",
       "Dialog"},
      // A reference to an element the document lacks.
      {"MenuDemo", "<string>buttonPlay</string>", "<string>buttonMissing</string>", "MenuDemo"},
      // A focus object list naming a missing element.
      {"Dialog", "<string>buttonImageLeftFocus</string>", "<string>noSuchFocus</string>",
       "buttonImageLeft"},
      // A colour that is neither "#..." nor a theme name.
      {"Dialog", "<key>colorNormal</key>\n\t\t\t\t\t\t\t\t\t\t<string>@textDark</string>",
       "<key>colorNormal</key>\n\t\t\t\t\t\t\t\t\t\t<string>@noSuchColour</string>",
       "buttonImageRight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const auto faults = CheckEdited(c.file, c.from, c.to);
    // Exactly one fault is expected: a single mistake must not set off further ones. The empty()
    // test keeps front() from being called on an empty list when the message is built.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults.front());
    // rfind with position 0 can only match at the start, which makes this a prefix test. For the
    // second case the fault must begin with "MenuDemo.plist: MenuDemo: ", naming the element that
    // holds the reference and not the missing one.
    EXPECT_EQ(faults[0].rfind(std::string(c.file) + ".plist: " + c.element + ": ", 0), 0u)
        << faults[0];
  }
}
