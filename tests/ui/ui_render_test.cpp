// One offscreen picture per kind of widget: drawn, not blank, and where it belongs.
#include "UiRenderFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/sdl/UiTtfFont.h"

namespace {
// A canvas whose units are pixels at 640 x 360, and rectangles placed by their
// bottom-left corner in those units.
class WidgetRenderTest : public UiRenderTest {
 protected:
  // The reference resolution equals the screen's, so the canvas scales by 1 and the tests can
  // count in whole pixels. If Open fails, gtest skips the test body, which would otherwise use a
  // null root.
  void SetUp() override {
    ASSERT_TRUE(Open(640, 360));
    root = GameObject::Create("Canvas");
    auto* c = root->AddComponent<Canvas>();
    c->referenceResolution = {640, 360};
    root->AddComponent<RectTransform>()->Fill();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // With anchors and pivot all at the parent's bottom-left corner, the position is the rectangle's
  // own corner and sizeDelta its whole size. Without a parent it goes under the canvas. Positions
  // in a parent are relative: {10, 10, 60, 60} in a box at {20, 260} covers x 30 to 90 and y 270
  // to 330 on the screen.
  GameObject* At(const char* name, Rect r, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return go;
  }
  Image* Box(const char* name, Rect r, glm::vec4 color, GameObject* parent = nullptr) {
    auto* i = At(name, r, parent)->AddComponent<Image>();
    i->color = color;
    return i;
  }
  Text* Label(const char* name, Rect r, const char* text, float size,
              GameObject* parent = nullptr) {
    auto* t = At(name, r, parent)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    return t;
  }
  static bool Red(glm::u8vec4 p) { return p.r > 180 && p.g < 80 && p.b < 80; }
  static bool Green(glm::u8vec4 p) { return p.g > 180 && p.r < 80 && p.b < 80; }
  static bool Ink(glm::u8vec4 p) { return p.r > 128; }
  static bool Dark(glm::u8vec4 p) { return p.r < 20 && p.g < 20 && p.b < 20; }
  GameObject* root = nullptr;
  EventSystem* events = nullptr;
};
}  // namespace

TEST_F(WidgetRenderTest, ImagesPlainAndNineSliced) {
  Box("Plain", {20, 20, 200, 100}, {1, 0, 0, 1});
  Image* sliced = Box("Sliced", {300, 20, 300, 200}, {0, 1, 0, 1});
  ASSERT_TRUE(sliced->SetSprite("rounded24"));
  sliced->type = Image::Type::Sliced;
  Frame("widget_images");
  // Exact, because the rectangle's edges lie on whole pixels and leave no half-covered ones: 200 x
  // 100 = 20000.
  EXPECT_EQ(Count({20, 20, 200, 100}, Red), 200 * 100) << "the plain image fills its rectangle";
  EXPECT_EQ(Count({0, 0, 20, 360}, Red), 0);
  // Sliced: the corners stay round at their size, the long edges are solid.
  EXPECT_TRUE(Dark(Pixel(301, 21))) << "the corner is cut round";
  EXPECT_TRUE(Green(Pixel(450, 22))) << "the bottom edge runs straight";
  EXPECT_TRUE(Green(Pixel(302, 120))) << "so does the left";
  EXPECT_GT(Count({300, 20, 300, 200}, Green), 300 * 200 * 9 / 10);
}

TEST_F(WidgetRenderTest, TextsLegibleWhereTheyArePlaced) {
  Box("Back", {0, 0, 640, 360}, {0, 0, 0, 1});
  Text* upper = Label("Upper", {20, 200, 300, 140}, "UPPER LEFT", 40);
  upper->alignment = Text::Align::UpperLeft;
  upper->face = Text::Face::Display;
  Text* body = Label("Body", {340, 20, 280, 200}, "Kick-off in five minutes, ça va?", 28);
  body->alignment = Text::Align::LowerRight;
  Frame("widget_texts");
  // Upper left: ink in the top-left part of its box, none in the bottom right.
  EXPECT_GT(Count({20, 290, 200, 50}, Ink), 300);
  EXPECT_EQ(Count({220, 200, 100, 60}, Ink), 0);
  // Wrapped body text: several lines, ending at the bottom right.
  int lines = 0;
  bool inLine = false;
  for (int y = 20; y < 220; ++y) {
    bool ink = Count({340, float(y), 280, 1}, Ink) > 0;
    // y grows upwards, and a line is counted at its first row with ink after a blank one: ink,
    // blank, ink gives 2. Carrying inLine from row to row keeps a tall line from being counted
    // once per row.
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  EXPECT_GE(lines, 2) << "the long line wraps";
  EXPECT_GT(Count({480, 20, 140, 40}, Ink), 100);
  EXPECT_EQ(Count({0, 0, 640, 20}, Ink), 0) << "nothing spills below the boxes";
}

TEST_F(WidgetRenderTest, OutlineAndShadowWidenTheInk) {
  // Blue lies far from both tests below: it has no red or green, so it is not white, and full
  // blue, so it is not black. On a black background the rim and shadow could not be told apart
  // from it.
  Box("Back", {0, 0, 640, 360}, {0, 0, 1, 1});
  Text* plain = Label("Plain", {0, 200, 320, 160}, "GOAL", 72);
  Text* styled = Label("Styled", {320, 200, 320, 160}, "GOAL", 72);
  styled->outlineWidth = 3;
  styled->outlineColor = {0, 0, 0, 1};
  // y points up, so this shadow falls to the right and down.
  styled->shadowOffset = {6, -6};
  Frame("widget_outline");
  auto white = [](glm::u8vec4 p) { return p.r > 200 && p.g > 200; };
  auto black = [](glm::u8vec4 p) { return p.b < 60 && p.r < 60; };
  int plainWhite = Count({0, 200, 320, 160}, white),
      styledWhite = Count({320, 200, 320, 160}, white);
  EXPECT_GT(plainWhite, 500);
  EXPECT_NEAR(styledWhite, plainWhite, plainWhite / 5) << "the same letters on top";
  EXPECT_EQ(Count({0, 200, 320, 160}, black), 0);
  EXPECT_GT(Count({320, 200, 320, 160}, black), plainWhite / 3) << "a dark rim and shadow";
  (void)plain;
}

TEST_F(WidgetRenderTest, ButtonStatesLookDifferent) {
  Image* a = Box("A", {40, 130, 240, 100}, {0.2f, 0.8f, 0.4f, 1});
  Image* b = Box("B", {360, 130, 240, 100}, {0.2f, 0.8f, 0.4f, 1});
  for (Image* i : {a, b}) {
    auto* btn = i->gameObject()->AddComponent<Button>();
    btn->normalColor = {0.6f, 0.6f, 0.6f, 1};
    btn->selectedColor = {1, 1, 1, 1};
  }
  a->GetComponent<Button>()->Select();
  b->GetComponent<Button>()->interactable = true;
  Frame("widget_buttons");
  // The middles of the two boxes: 40 + 240 / 2 = 160 and 360 + 240 / 2 = 480, both at 130 + 100 /
  // 2 = 180. The pixels are copied, so normal still holds the enabled look after the next frame.
  glm::u8vec4 focused = Pixel(160, 180), normal = Pixel(480, 180);
  EXPECT_GT(focused.g, normal.g + 40) << "the focused button is brighter";
  b->GetComponent<Button>()->interactable = false;
  b->GetComponent<Button>()->disabledColor = {0.3f, 0.3f, 0.3f, 1};
  Frame();
  EXPECT_LT(Pixel(480, 180).g, normal.g) << "a disabled one is dimmer still";
}

TEST_F(WidgetRenderTest, ToggleSliderAndInputField) {
  // Toggle: a box with a tick shown only while on.
  Image* box = Box("Toggle", {20, 260, 80, 80}, {0.1f, 0.1f, 0.1f, 1});
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* tick = Box("Tick", {10, 10, 60, 60}, {0, 1, 0, 1}, box->gameObject());
  ASSERT_TRUE(tick->SetSprite("check"));
  // The graphic is what the toggle shows and hides. Nothing sets the toggle before the first
  // picture, so that picture depends on it starting off.
  toggle->graphic = tick;
  // Slider: a track and a fill stretched to the value.
  Image* track = Box("Slider", {160, 280, 400, 40}, {0.2f, 0.2f, 0.2f, 1});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  // The fill starts with no size of its own, so the red counted below comes from the slider
  // stretching fillRect.
  Image* fill = Box("Fill", {0, 0, 0, 0}, {1, 0, 0, 1}, track->gameObject());
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->SetValue(0.25f);
  // Input field: a box with its text and a caret while editing.
  Image* fieldBox = Box("Field", {20, 40, 600, 120}, {0.1f, 0.1f, 0.1f, 1});
  auto* field = fieldBox->gameObject()->AddComponent<InputField>();
  GameObject* ft = At("FieldText", {20, 0, 560, 120}, fieldBox->gameObject());
  field->textComponent = ft->AddComponent<Text>();
  field->textComponent->fontSize = 48;
  field->textComponent->alignment = Text::Align::MiddleLeft;
  Text* hint = Label("Hint", {20, 0, 560, 120}, "Your name", 48, fieldBox->gameObject());
  hint->alignment = Text::Align::MiddleLeft;
  // This grey, about 128, lies above the 60 that finds any text and below the 200 that finds typed
  // text; the box at about 26 lies below both. So the counts can tell placeholder, typed text and
  // background apart.
  hint->color = {0.5f, 0.5f, 0.5f, 1};
  field->placeholder = hint;
  Frame("widget_controls_off");
  EXPECT_EQ(Count({20, 260, 80, 80}, Green), 0) << "off: no tick";
  // A quarter of the 400 wide track is 100 columns of 40 pixels, 4000; the tolerance of 100 allows
  // about two and a half columns.
  EXPECT_NEAR(Count({160, 280, 400, 40}, Red), 100 * 40, 100) << "a quarter filled";
  int hintInk = Count({150, 40, 150, 120}, [](glm::u8vec4 p) { return p.r > 60; });
  EXPECT_GT(hintInk, 200) << "the empty field shows its placeholder";

  toggle->SetIsOn(true);
  slider->SetValue(1.0f);
  field->text = "Zoë";
  field->ActivateInputField();
  Frame("widget_controls_on");
  EXPECT_GT(Count({20, 260, 80, 80}, Green), 400) << "on: the tick shows";
  EXPECT_NEAR(Count({160, 280, 400, 40}, Red), 400 * 40, 100);
  int textInk = Count({40, 40, 200, 120}, [](glm::u8vec4 p) { return p.r > 200; });
  EXPECT_GT(textInk, 300) << "the typed text, in white";
  // Right of the typed name, where the placeholder's "name" stood.
  EXPECT_EQ(Count({150, 40, 150, 120}, [](glm::u8vec4 p) { return p.r > 60; }), 0)
      << "no placeholder while editing";
  // The caret: a thin upright bar right of the last letter.
  int rightmost = 0;
  for (int x = 40; x < 620; ++x)
    if (Count({float(x), 60, 1, 80}, [](glm::u8vec4 p) { return p.r > 200; }) > 0) rightmost = x;
  // Four columns ending at rightmost: for 130 they are 127 to 130. The curved edge of a letter
  // would leave few bright pixels there, an upright bar many.
  int bar = Count({float(rightmost - 3), 40, 4, 120}, [](glm::u8vec4 p) { return p.r > 200; });
  EXPECT_GT(bar, 30) << "a caret bar ends the text";
}

TEST_F(WidgetRenderTest, ScrollViewClipsAndPagerShowsItsPage) {
  // A viewport 200 wide at x 220; pages of its width in a row, red, green, red.
  GameObject* view = At("View", {220, 100, 200, 160});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Starts with no width; fitContent has the layout group widen it to its pages, 3 x 200 = 600,
  // and the group sets them side by side although each is created at x 0.
  GameObject* content = At("Content", {0, 0, 0, 160}, view);
  content->AddComponent<HorizontalLayoutGroup>()->fitContent = true;
  scroll->content = content->GetComponent<RectTransform>();
  const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    Box(("Page" + std::to_string(i)).c_str(), {0, 0, 200, 160}, colours[i], content);
  auto* pager = view->AddComponent<SnappingPager>();
  Frame("widget_pager_first");
  EXPECT_EQ(Count({220, 100, 200, 160}, Red), 200 * 160) << "the first page fills the view";
  EXPECT_EQ(Count({420, 0, 220, 360}, Green), 0) << "the next page is clipped away";
  EXPECT_EQ(Count({420, 0, 220, 360}, Red), 0);
  // Pages count from 0. No frames are stepped here before the picture, which must already show the
  // page in its final place.
  pager->ScrollTo(1, true);
  Frame("widget_pager_second");
  EXPECT_EQ(Count({220, 100, 200, 160}, Green), 200 * 160) << "the second page in its place";
  // Moved left by one page of 200, the first would cover x 20 to 220 if it were not clipped.
  EXPECT_EQ(Count({0, 0, 220, 360}, Red), 0) << "the first, now to the left, is clipped";
}

TEST_F(WidgetRenderTest, PicturesMadeByCodeJoinTheAtlasBatch) {
  // A two-colour crest, left half red, right half green.
  Texture crest(32, 32, {255, 0, 0, 255});
  crest.FillRect(16, 0, 16, 32, {0, 255, 0, 255});
  // The picture must be in the atlas before SetSprite can find it by name.
  ASSERT_TRUE(UiAtlas::Shared().AddPicture("test crest", crest));
  Image* a = Box("CrestA", {100, 100, 64, 64}, {1, 1, 1, 1});
  Image* b = Box("CrestB", {300, 100, 128, 128}, {1, 1, 1, 1});
  ASSERT_TRUE(a->SetSprite("test crest"));
  ASSERT_TRUE(b->SetSprite("test crest"));
  Label("Caption", {100, 250, 400, 60}, "CRESTS", 40);
  Frame("widget_pictures");
  // The halves meet in the middle of each box: at 100 + 32 = 132 for the first, so 110 is red and
  // 154 green, and at 300 + 64 = 364 for the second, so 420 is green.
  EXPECT_TRUE(Red(Pixel(110, 130)));
  EXPECT_TRUE(Green(Pixel(154, 130)));
  EXPECT_TRUE(Green(Pixel(420, 200)));
  EXPECT_EQ(raw->drawCalls(), 1) << "pictures, plain boxes and text in one batch";
}

TEST_F(WidgetRenderTest, TransparentGroupsDrawNothing) {
  Image* i = Box("Faded", {0, 0, 640, 360}, {1, 0, 0, 1});
  i->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
  Frame();
  EXPECT_EQ(Count({0, 0, 640, 360}, Red), 0);
  i->GetComponent<CanvasGroup>()->alpha = 0.5f;
  Frame();
  glm::u8vec4 p = Pixel(320, 180);
  // Half of 255 over black gives about 128.
  EXPECT_NEAR(p.r, 128, 8) << "half way to the black behind";
}

TEST_F(UiRenderTest, AWholeMenuIsDrawnInOneBatch) {
  ASSERT_TRUE(Open(1280, 720));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* gallery = BuildFixture("Gallery.plist");
  ASSERT_TRUE(gallery);
  // The batching itself: every quad drawn this frame, none copied from a kept picture.
  raw->SetUiCaching(false);
  app->StepFrames(30);
  Frame("gallery");
  // Sprites and glyphs share the atlas: the canvas is one draw call.
  EXPECT_EQ(raw->drawCalls(), 1);
  EXPECT_GT(Count({0, 0, 1280, 720}, [](glm::u8vec4 p) { return p.g > p.r + 20; }), 100000)
      << "a green game screen, not black";
  // The title's letters in white near the top.
  EXPECT_GT(Count({400, 600, 480, 120}, Bright), 2000);
}

TEST_F(UiRenderTest, AMenuHoldsItsLayoutAtEveryAspect) {
  struct Size {
    int w, h;
    const char* shot;
  };
  const Size sizes[] = {
      {1024, 768, "gallery_4x3"}, {2560, 1080, "gallery_21x9"}, {3840, 2160, "gallery_4k"}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.shot);
    // The previous size's application must be gone before Open makes the next one. Pointers into
    // its scene are not kept: gallery is built anew on each pass.
    app.reset();
    ASSERT_TRUE(Open(s.w, s.h));
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* gallery = BuildFixture("Gallery.plist");
    ASSERT_TRUE(gallery);
    app->StepFrames(3);
    Frame(s.shot);
    Rect title = gallery->FindDescendant("Title")->GetComponent<RectTransform>()->screenRect();
    Rect panel = gallery->FindDescendant("Panel")->GetComponent<RectTransform>()->screenRect();
    // The title sits centred at the top, its letters inside its box.
    EXPECT_NEAR(title.center().x, s.w / 2.0f, 1.0f);
    // The smaller ratio wins: 1024 x 768 gives min(0.533, 0.711) = 0.533, 2560 x 1080 gives
    // min(1.333, 1) = 1 and 3840 x 2160 gives 2.
    float k = std::min(s.w / 1920.0f, s.h / 1080.0f);  // the whole 1920x1080 frame shows
    // The title's top edge lies 30 layout units below the screen's: at 1024 x 768 that is 16
    // pixels, so 752; at 3840 x 2160 it is 60, so 2100.
    EXPECT_NEAR(title.y + title.height, s.h - 30 * k, 1.0f);
    EXPECT_GT(Count(title, Bright), 1000);
    // The panel fits on the screen and keeps its shape; the pager's first card is centred.
    Rect card = gallery->FindDescendant("Card0")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(card.center().x, s.w / 2.0f, 1.0f);
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_LE(panel.x + panel.width, float(s.w));
    // Both sides are scaled by the same factor, so the ratio, about 3.149, must hold at every
    // size; a panel squeezed to fit a narrow screen would fail.
    EXPECT_NEAR(panel.width / panel.height, 1480.0f / 470.0f, 0.01f);
    EXPECT_GT(
        Count({panel.x + 4, panel.y + 4, 4, 4}, [](glm::u8vec4 p) { return p.r < 40 && p.g < 40; }),
        0)
        << "the dark panel is drawn where it is laid out";
  }
}

TEST_F(UiRenderTest, FacesComeFromTheFontPackages) {
  // scripts/install-deps installs both; DejaVu stands in only when they are missing.
  std::string display = UiTtfFont::FontFile(Text::Face::Display, true);
  std::string text = UiTtfFont::FontFile(Text::Face::Text, false);
  EXPECT_NE(display.find("BebasNeue"), std::string::npos) << display;
  EXPECT_NE(text.find("Inter"), std::string::npos) << text;
  EXPECT_NE(UiTtfFont::FontFile(Text::Face::Text, true), text) << "bold is its own file";
  auto font = UiTtfFont::Open(Text::Face::Text, false, 48);
  ASSERT_TRUE(font);
  // Kerning pulls a pair like "AV" together.
  EXPECT_LT(font->Kerning(U'A', U'V'), 0.0f);
  const UiGlyph* a = font->Glyph(U'A');
  ASSERT_TRUE(a && a->ink);
  EXPECT_GT(a->size.y, 20.0f);
  // Glyph offsets have y pointing down from the baseline, the opposite of the canvas, where y
  // points up; mixing the two would put letters below their line.
  EXPECT_LT(a->offset.y, 0.0f) << "a capital stands above the baseline";
  const UiGlyph* missing = font->Glyph(0x10FFFD);  // a private-use point no face has
  // A character the font lacks must still give a glyph, so text holding one can go on being laid
  // out.
  ASSERT_TRUE(missing) << "a stand-in glyph, not nothing";
}
