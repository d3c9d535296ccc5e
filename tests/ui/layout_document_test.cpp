// Layout documents: the check's faults, building scenes from them, the theme.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/layout/UiLayoutBuilder.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "storage/PropertyListReader.h"

namespace {
// A component of a higher layer: it notes what it saw when it woke.
class Probe : public Component {
 public:
  std::string label;
  Text* title = nullptr;
  std::vector<Text*> texts;
  // The seen fields hold copies taken in Awake. Reading label or title after the build would look
  // right even if they had been filled in too late.
  std::string seenLabel;
  bool sawTitle = false;
  std::size_t seenTexts = 0;
  void Awake() override {
    seenLabel = label;
    sawTitle = title != nullptr;
    seenTexts = texts.size();
  }
};

// Makes Probe usable as a component type in documents. Field stores a plain value, while Ref and
// RefList take names of elements and store pointers to the Text found there. SetUp calls this
// before each test, so the type is registered repeatedly when the tests share a process.
void RegisterProbe() {
  UiLayoutRegistry::Instance().Register(UiLayoutType<Probe>("Probe")
                                            .Field("label", &Probe::label)
                                            .Ref("title", &Probe::title)
                                            .RefList("texts", &Probe::texts));
}

// A whole document around a root object's XML.
std::string Document(const std::string& root, const std::string& name = "Menu",
                     const std::string& kind = "menu") {
  // The root goes in as raw XML, so it must be a complete dict such as Obj returns. The default
  // name agrees with the "Menu.plist" passed to the check; a differing name is a fault of its own.
  return "<plist version=\"1.0\"><dict><key>name</key><string>" + name +
         "</string><key>kind</key><string>" + kind + "</string><key>root</key>" + root +
         "</dict></plist>";
}

// An object: name, components (each "<dict>...</dict>"), children.
std::string Obj(const std::string& name, const std::string& components = "",
                const std::string& children = "") {
  // Empty components or children leave the key out altogether instead of writing an empty array,
  // so Obj("Root") gives a dict with nothing but its name.
  std::string s = "<dict><key>name</key><string>" + name + "</string>";
  if (!components.empty()) s += "<key>components</key><array>" + components + "</array>";
  if (!children.empty()) s += "<key>children</key><array>" + children + "</array>";
  return s + "</dict>";
}

// fields is raw XML: several S(...) results can be joined, and values that are not strings are
// written out by hand.
std::string Comp(const std::string& type, const std::string& fields = "") {
  return "<dict><key>type</key><string>" + type + "</string>" + fields + "</dict>";
}

// Nothing is escaped: a value holding < or & would break the document around it.
std::string S(const std::string& key, const std::string& v) {
  return "<key>" + key + "</key><string>" + v + "</string>";
}

// gtest's ASSERT macros need a function returning void, so a parse failure is recorded with EXPECT
// and an empty list is returned for the caller to go on with.
GameEnginePropertyList Parse(const std::string& xml) {
  std::string why;
  auto doc = PropertyListReader::Parse(xml, &why);
  EXPECT_TRUE(doc) << why;
  return doc ? *doc : GameEnginePropertyList();
}

class LayoutDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(1920, 1080, 96, false);
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(new ScriptedInput()), nullptr, nullptr});
    RegisterProbe();
  }
  std::unique_ptr<Application> app;
};
}  // namespace

// Each document holds exactly one fault, and the whole message is compared. It reads file,
// element, component and field, then the rule. A fault outside the elements has "(document)" in
// the element's place, and an element without a name is given by its position, such as
// Root/children[0].
TEST_F(LayoutDocumentTest, CheckNamesFileElementAndRule) {
  const std::string rt = Comp("RectTransform");
  struct Case {
    std::string doc;
    std::string fault;
  };
  const Case cases[] = {
      {Document(Obj("Root", Comp("Sprite"))), "Menu.plist: Root: unknown component 'Sprite'"},
      {Document(Obj("Title", Comp("Text", S("colour", "#FFFFFF")))),
       "Menu.plist: Title: Text: unknown field 'colour'"},
      {Document(Obj("Title", Comp("Text", S("fontSize", "big")))),
       "Menu.plist: Title: Text.fontSize: bad value (expected a number)"},
      {Document(Obj("Back", Comp("Image", S("color", "#12")))),
       "Menu.plist: Back: Image.color: bad value (expected \"#RRGGBB\", \"#RRGGBBAA\" or a "
       "theme colour \"@name\")"},
      {Document(Obj("Back", Comp("Image", S("color", "@nope")))),
       "Menu.plist: Back: Image.color: unknown theme colour '@nope'"},
      {Document(Obj("Title", Comp("Text", S("alignment", "Middle")))),
       "Menu.plist: Title: Text.alignment: bad value 'Middle' (expected one of UpperLeft, "
       "UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, "
       "LowerRight)"},
      {Document(Obj("Title", Comp("Text", S("font", "@huge")))),
       "Menu.plist: Title: Text.font: unknown theme font '@huge'"},
      {Document(Obj("Back", Comp("Image", S("sprite", "nope")))),
       "Menu.plist: Back: Image.sprite: unknown sprite 'nope'"},
      {Document(Obj("Root", "", Obj("Play", Comp("Button", S("selectOnUp", "Ghost"))))),
       "Menu.plist: Play: Button.selectOnUp: missing reference 'Ghost'"},
      {Document(Obj("Root", Comp("Probe",
                                 "<key>texts</key><array><string>Root</string>"
                                 "<string>Nobody</string></array>"))),
       "Menu.plist: Root: Probe.texts: missing reference 'Nobody'"},
      {Document(Obj("Root", "", Obj("Play") + Obj("Play"))),
       "Menu.plist: Play: duplicate name 'Play'"},
      {Document(Obj("Root", "", "<dict><key>active</key><true/></dict>")),
       "Menu.plist: Root/children[0]: missing 'name'"},
      {Document(Obj("Root", Comp("RectTransform",
                                 "<key>sizeDelta</key><array><integer>1</integer></array>"))),
       "Menu.plist: Root: RectTransform.sizeDelta: bad value (expected an array of 2 numbers)"},
      {Document(Obj("Root", Comp("Canvas", "<key>sortingOrder</key><real>1.5</real>"))),
       "Menu.plist: Root: Canvas.sortingOrder: bad value (expected a whole number)"},
      {Document(Obj("Root", rt + rt)), "Menu.plist: Root: duplicate component 'RectTransform'"},
      {Document("<dict><key>name</key><string>Root</string><key>childs</key><array/></dict>"),
       "Menu.plist: Root: unknown key 'childs'"},
      {Document("<dict><key>name</key><string>Root</string><key>active</key><string>yes</string>"
                "</dict>"),
       "Menu.plist: Root: active: bad value (expected true or false)"},
      {Document(Obj("Root"), "Other"),
       "Menu.plist: (document): name 'Other' is not the file's name 'Menu'"},
      {Document(Obj("Root"), "Menu", "screen"),
       "Menu.plist: (document): kind must be \"menu\", \"dialog\" or \"overlay\""},
      {"<plist version=\"1.0\"><dict><key>name</key><string>Menu</string><key>kind</key>"
       "<string>menu</string></dict></plist>",
       "Menu.plist: (document): missing 'root' (a dict)"},
  };
  for (const Case& c : cases) {
    // The file name is passed in separately because these documents never touch the disk. The
    // check starts its messages with it and compares its stem with the document's name.
    auto faults = UiLayoutBuilder::Check(Parse(c.doc), "Menu.plist");
    // Stops the test before faults[0] is read from an empty list; the message needs the same guard
    // because it is built on failure.
    ASSERT_EQ(faults.size(), 1u) << c.fault << "\n  got: " << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(faults[0], c.fault);
  }
  // Every fault of a document at once, and none for a sound one.
  std::string two = Document(Obj("Root", Comp("Text", S("fontSize", "x")) + Comp("Ghost"),
                                 Obj("Play", Comp("Button", S("selectOnUp", "Nowhere")))));
  // Three: the bad fontSize and the unknown Ghost on Root, and the missing Nowhere on Play. One
  // fault must not end the search, neither within an element nor on the way to its children.
  EXPECT_EQ(UiLayoutBuilder::Check(Parse(two), "Menu.plist").size(), 3u);
  // Two things here are easy to take for faults but pass: the enum name in lower case ("Explicit"
  // in the build test), and a selectOnUp naming Root, which has no button. For a reference the
  // check is content that the name exists.
  std::string sound = Document(
      Obj("Root", rt + Comp("Image", S("color", "@accent") + S("sprite", "rounded8")),
          Obj("Play", rt + Comp("Button", S("selectOnUp", "Root") + S("navigation", "explicit")))));
  EXPECT_TRUE(UiLayoutBuilder::Check(Parse(sound), "Menu.plist").empty());
}

TEST_F(LayoutDocumentTest, BuildSetsFieldsAndReferencesBeforeComponentsWake) {
  // Root's probe names Title and Caption, which come later in the document as its children, and
  // Play names its later sibling Quit. References can therefore be filled only once the objects
  // they name exist, yet before the components wake.
  std::string doc = Document(Obj(
      "Root",
      Comp("RectTransform", "<key>fill</key><true/>") + Comp("Canvas") +
          Comp("Probe", S("label", "Kick-off") + S("title", "Title") +
                            "<key>texts</key><array><string>Title</string><string>Caption</string>"
                            "</array>"),
      Obj("Title", Comp("RectTransform") + Comp("Text", S("text", "PLAY") + S("font", "@heading") +
                                                            S("color", "@accent"))) +
          Obj("Caption", Comp("Text", S("text", "Go"))) +
          Obj("Play", Comp("RectTransform") + Comp("Image") +
                          Comp("Button", S("selectOnDown", "Quit") + S("navigation", "Explicit"))) +
          Obj("Quit", Comp("Image") + Comp("Button")) +
          "<dict><key>name</key><string>Hidden</string><key>active</key><false/></dict>"));
  UiLayoutBuild b = UiLayoutBuilder::Build(Parse(doc), *World::current(), nullptr, "Menu.plist");
  ASSERT_TRUE(b) << (b.errors.empty() ? "" : b.errors[0]);
  auto* probe = b.root->GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->seenLabel, "Kick-off") << "fields are in place when the component wakes";
  EXPECT_TRUE(probe->sawTitle) << "and so are references";
  EXPECT_EQ(probe->seenTexts, 2u);
  auto* title = b.root->FindDescendant("Title")->GetComponent<Text>();
  const UiLayoutTheme& theme = UiLayoutTheme::Current();
  EXPECT_EQ(title->text, "PLAY");
  // One font name sets two fields: "@heading" gives the text both its size and the display face.
  // The lookup here leaves out the @, whereas Color takes the name with it.
  EXPECT_EQ(title->fontSize, theme.Font("heading")->size);
  EXPECT_EQ(title->face, Text::Face::Display);
  EXPECT_EQ(title->color, *theme.Color("@accent"));
  auto* play = b.root->FindDescendant("Play")->GetComponent<Button>();
  auto* quit = b.root->FindDescendant("Quit")->GetComponent<Button>();
  EXPECT_EQ(play->selectOnDown, quit);
  EXPECT_EQ(play->navigation, Selectable::Navigation::Explicit);
  // The document gives no targetGraphic, so the button falls back to the Image on its own object.
  // Its tints, also left out, come from the current theme.
  EXPECT_EQ(play->targetGraphic, play->GetComponent<Image>()) << "its own image is tinted";
  EXPECT_EQ(play->normalColor, theme.buttons.normal) << "the theme's button tints";
  EXPECT_TRUE(b.root->activeInHierarchy());
  EXPECT_FALSE(b.root->FindDescendant("Hidden")->activeSelf());
  // Children keep the document's order.
  ASSERT_EQ(b.root->children().size(), 5u);
  // Title 0, Caption 1, Play 2, Quit 3, Hidden 4: the inactive object is counted among the
  // children as well.
  EXPECT_EQ(b.root->children()[2]->name(), "Play");
}

TEST_F(LayoutDocumentTest, AFaultyDocumentBuildsNothing) {
  std::size_t before = World::current()->objects().size();
  struct Case {
    std::string doc;
    std::string fault;
  };
  const Case cases[] = {
      // Caught by the check.
      {Document(Obj("Root", Comp("Text", S("fontSize", "x")), Obj("Child"))),
       "Menu.plist: Root: Text.fontSize: bad value (expected a number)"},
      // Only the build sees it: the element named has no graphic.
      {Document(Obj("Root", "",
                    Obj("Play", Comp("Image") + Comp("Button", S("targetGraphic", "Empty"))) +
                        Obj("Empty"))),
       "Menu.plist: Play: Button.targetGraphic: 'Empty' lacks the component"},
  };
  for (const Case& c : cases) {
    UiLayoutBuild b =
        UiLayoutBuilder::Build(Parse(c.doc), *World::current(), nullptr, "Menu.plist");
    EXPECT_FALSE(b);
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_EQ(b.errors[0], c.fault);
    app->Step();  // destruction happens at the frame's end
    // Counting before the step could still include objects waiting to be destroyed. Returning to
    // the same number also gives the next case the same start.
    EXPECT_EQ(World::current()->objects().size(), before);
  }
}

TEST_F(LayoutDocumentTest, ThemeFaultsAndTheShippedTheme) {
  // Wraps body in a theme that is valid by itself, with a fitting name and one colour, accent. So
  // "@missing" fails because that name is absent, not because there are no colours at all.
  auto themeDoc = [](const std::string& body) {
    return "<plist version=\"1.0\"><dict><key>name</key><string>Theme</string><key>kind</key>"
           "<string>theme</string><key>colors</key><dict><key>accent</key><string>#D4FF2A</string>"
           "</dict>" +
           body + "</dict></plist>";
  };
  struct Case {
    std::string doc;
    std::string fault;
  };
  // In these messages section and entry take the element's place, such as panels/card. Transitions
  // holds plain numbers, so open appears as a key directly under the section.
  const Case cases[] = {
      {themeDoc("<key>panels</key><dict><key>card</key><dict>" + S("sprite", "nope") +
                "</dict></dict>"),
       "Theme.plist: panels/card: sprite: unknown sprite 'nope'"},
      {themeDoc("<key>panels</key><dict><key>card</key><dict>" + S("color", "@missing") +
                "</dict></dict>"),
       "Theme.plist: panels/card: color: bad colour '@missing'"},
      {themeDoc("<key>fonts</key><dict><key>body</key><dict>" + S("face", "serif") +
                "</dict></dict>"),
       "Theme.plist: fonts/body: face: must be \"display\" or \"text\""},
      {themeDoc("<key>transitions</key><dict><key>open</key><real>-1</real></dict>"),
       "Theme.plist: transitions: open: bad value (expected a number of at least 0)"},
      {themeDoc("<key>colours</key><dict/>"), "Theme.plist: (document): unknown key 'colours'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(UiLayoutTheme::FromDocument(Parse(c.doc), "Theme.plist", &errors));
    ASSERT_EQ(errors.size(), 1u) << c.fault;
    EXPECT_EQ(errors[0], c.fault);
  }
  std::vector<std::string> errors;
  auto shipped = UiLayoutTheme::LoadFile(
      std::filesystem::path(BRASQUELL_SOURCE_DIR) / "data/ui/Theme.plist", &errors);
  ASSERT_TRUE(shipped) << (errors.empty() ? "" : errors[0]);
  for (const char* c : {"@pitch", "@panel", "@text", "@accent", "@button"})
    EXPECT_TRUE(shipped->Color(c)) << c;
  for (const char* f : {"title", "heading", "button", "body"}) EXPECT_TRUE(shipped->Font(f)) << f;
  EXPECT_NE(shipped->focusHighlight, shipped->focusNormal) << "the focus shows";
  EXPECT_NE(shipped->buttons.pressed, shipped->buttons.normal);
}

TEST_F(LayoutDocumentTest, FilesThatAreNotLayouts) {
  auto dir = std::filesystem::temp_directory_path() / ("bq_layout_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The XML stops inside an open dict. The unnamed stream closes with the statement, so the text
  // is on disk before CheckFile opens the file.
  std::ofstream(dir / "Broken.plist") << "<plist><dict><key>name</key>";
  auto faults = UiLayoutBuilder::CheckFile(dir / "Broken.plist");
  ASSERT_EQ(faults.size(), 1u);
  // rfind with start 0 can match only at position 0, so this tests the beginning. The wording
  // after the prefix is left open.
  EXPECT_EQ(faults[0].rfind("Broken.plist: (document): ", 0), 0u) << faults[0];
  // A file that cannot be found is reported as one fault, like a broken one; an empty list would
  // mean a sound layout.
  EXPECT_EQ(UiLayoutBuilder::CheckFile(dir / "Missing.plist").size(), 1u);
  std::filesystem::remove_all(dir);
  // A layout is named, never reached by a path.
  std::vector<std::string> errors;
  EXPECT_FALSE(UiLayoutBuilder::LoadDocument("../content/Teams", &errors));
  EXPECT_FALSE(UiLayoutBuilder::LoadDocument("", &errors));
  // Two errors in one list: the second call adds its own and keeps the first.
  EXPECT_EQ(errors.size(), 2u);
}
