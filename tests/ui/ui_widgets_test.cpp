// The toolkit in scenes driven by scripted input: anchoring, navigation,
// the pager, text input, text layout, layout groups and pointer blocking.
#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SnappingPager.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"

namespace {
// Callers dereference the result at once, so the object must already have a RectTransform.
RectTransform* Rt(GameObject* o) {
  return o->GetComponent<RectTransform>();
}
}  // namespace

// ---- anchoring ------------------------------------------------------------------

TEST_F(UiSceneTest, AnchoredElementsHoldAtEveryAspectAndSize) {
  // Corners keep their margins (scaled), the centre stays centred, a stretch fills.
  GameObject* topLeft = Panel("TopLeft", {40, -40}, {200, 80});
  // Both anchors and the pivot sit in the same corner, which turns the anchored position into a
  // margin: 40 units in from the left and 40 down from the top.
  Rt(topLeft)->anchorMin = Rt(topLeft)->anchorMax = {0, 1};
  Rt(topLeft)->pivot = {0, 1};
  GameObject* bottomRight = Panel("BottomRight", {-40, 40}, {200, 80});
  Rt(bottomRight)->anchorMin = Rt(bottomRight)->anchorMax = {1, 0};
  Rt(bottomRight)->pivot = {1, 0};
  GameObject* centre = Panel("Centre", {0, 0}, {600, 400});
  GameObject* stretch = Panel("Stretch", {0, 0}, {-80, -80});
  // With the anchors at opposite corners the size is added to the parent's, so -80 makes the panel
  // 80 units smaller than the canvas and, being centred, leaves 40 on each side.
  Rt(stretch)->anchorMin = {0, 0};
  Rt(stretch)->anchorMax = {1, 1};
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1280, 720},  {1920, 1080}, {3840, 2160},  // 16:9
                        {1024, 768},  {1600, 1200},                // 4:3
                        {2560, 1080}, {3440, 1440}};               // 21:9
  for (Size s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::Set(s.w, s.h, 96, false);
    // The default scale is the square root of the ratio of areas, so width and height weigh the
    // same. 3840x2160 gives 2, 2560x1080 gives about 1.155 and 1024x768 about 0.616.
    const float k = std::sqrt(float(s.w) * s.h / (1920.0f * 1080.0f));
    EXPECT_NEAR(canvas->scaleFactor(), k, 1e-4f);
    Rect tl = Rt(topLeft)->screenRect();
    EXPECT_NEAR(tl.x, 40 * k, 0.01f);
    // Screen rectangles have y upwards, so the top edge is y + height and its margin is taken from
    // the screen's height.
    EXPECT_NEAR(tl.y + tl.height, s.h - 40 * k, 0.01f);
    EXPECT_NEAR(tl.width, 200 * k, 0.01f);
    Rect br = Rt(bottomRight)->screenRect();
    EXPECT_NEAR(br.x + br.width, s.w - 40 * k, 0.01f);
    EXPECT_NEAR(br.y, 40 * k, 0.01f);
    Rect c = Rt(centre)->screenRect();
    EXPECT_NEAR(c.center().x, s.w / 2.0f, 0.01f);
    EXPECT_NEAR(c.center().y, s.h / 2.0f, 0.01f);
    EXPECT_NEAR(c.width / c.height, 1.5f, 1e-4f) << "shapes keep their proportions";
    Rect st = Rt(stretch)->screenRect();
    EXPECT_NEAR(st.x, 40 * k, 0.01f);
    // The margins scale with k but the screen does not: at 3840x2160 the width is 3840 - 160 =
    // 3680.
    EXPECT_NEAR(st.width, s.w - 80 * k, 0.01f);
    EXPECT_NEAR(st.height, s.h - 80 * k, 0.01f);
    // The corner elements never meet, whatever the shape of the screen.
    EXPECT_LT(tl.x + tl.width, br.x);
  }
  // Expand: the whole reference frame shows, centred, at every shape.
  canvas->scaleMode = Canvas::ScaleMode::Expand;
  // As large as the reference resolution, so its screen rectangle shows where the whole reference
  // frame lands.
  GameObject* frame = Panel("Frame", {0, 0}, {1920, 1080});
  for (Size s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " expand");
    Screen::Set(s.w, s.h, 96, false);
    // Expand takes the smaller of the two ratios. 1024x768 gives min(0.533, 0.711), and the frame
    // comes out 1024 by 576 with bands above and below; 2560x1080 gives 1, with bands at the
    // sides.
    EXPECT_NEAR(canvas->scaleFactor(), std::min(s.w / 1920.0f, s.h / 1080.0f), 1e-5f);
    Rect f = Rt(frame)->screenRect();
    EXPECT_GE(f.x, -0.01f);
    EXPECT_GE(f.y, -0.01f);
    EXPECT_LE(f.x + f.width, s.w + 0.01f);
    EXPECT_LE(f.y + f.height, s.h + 0.01f);
    // Fitting inside would also hold for a frame that is too small. Filling the width or the
    // height shows that the scale is the largest that fits.
    EXPECT_TRUE(std::fabs(f.width - s.w) < 0.5f || std::fabs(f.height - s.h) < 0.5f)
        << "it touches two edges";
  }
}

// ---- navigation -------------------------------------------------------------------

TEST_F(UiSceneTest, KeyboardAndControllerMoveTheFocusAcrossAGrid) {
  Button* grid[3][3];
  // Counts clicks by row and column. The callbacks hold a reference to it, so it has to outlive
  // the steps that can click.
  int clicks[3][3] = {};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      std::string name = "B" + std::to_string(r) + std::to_string(c);
      // Row 0 is the top one, since y points up: B00 sits at (-300, 200), B12 at (300, 0) and B22
      // at (300, -200).
      grid[r][c] = AddButton(name.c_str(), {-300.0f + 300 * c, 200.0f - 200 * r});
      // The row and column are captured by value, because the loop variables have moved on by the
      // time a click comes.
      grid[r][c]->onClick.push_back([&clicks, r, c] { ++clicks[r][c]; });
    }
  int pad = input->ConnectController();
  // One frame with the new controller connected and at rest, before any of its input is used.
  app->Step();
  // Pushes the stick for one frame and lets it spring back for another, so that each call counts
  // as a fresh move and not as a held direction.
  auto stick = [&](float x, float y) {
    input->SetAxis(pad, PadAxis::LeftX, x);
    input->SetAxis(pad, PadAxis::LeftY, y);
    app->Step();
    input->SetAxis(pad, PadAxis::LeftX, 0);
    input->SetAxis(pad, PadAxis::LeftY, 0);
    app->Step();
  };
  struct Step {
    std::function<void()> act;
    const char* expected;
  };
  // The rows form one walk: each starts from the button that the row before it reached, so
  // inserting or reordering rows changes what the later ones should expect.
  const Step steps[] = {
      {[&] { Tap(Key::Down); }, "B00"},  // the first move shows the focus at the top left
      {[&] { Tap(Key::Right); }, "B01"},
      {[&] { Tap(Key::Right); }, "B02"},
      {[&] { Tap(Key::Right); }, "B02"},  // the edge: nothing further right
      {[&] { TapPad(pad, PadButton::DPadDown); }, "B12"},
      {[&] { stick(0.0f, 0.9f); }, "B22"},   // stick down is +
      {[&] { stick(-0.9f, 0.2f); }, "B21"},  // the stronger axis wins
      {[&] { TapPad(pad, PadButton::DPadUp); }, "B11"},
      {[&] { Tap(Key::Left); }, "B10"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(selectedName(), s.expected);
  }
  TapPad(pad, PadButton::A);
  Tap(Key::Return);
  // The walk ended on B10, hence row 1, column 0. One click comes from the controller and one from
  // the key.
  EXPECT_EQ(clicks[1][0], 2) << "controller A and Return both submit the focused button";
  // A disabled button is passed over.
  grid[1][1]->interactable = false;
  // From B10 the nearest button to the right is the disabled B11, so the focus goes on to B12 in
  // the same row.
  Tap(Key::Right);
  EXPECT_EQ(selectedName(), "B12");
}

TEST_F(UiSceneTest, ExplicitLinksAndNoNavigation) {
  Button* a = AddButton("A", {-300, 0});
  Button* b = AddButton("B", {0, 0});
  Button* c = AddButton("C", {300, 0});
  // Explicit: right from C wraps round to A; nothing set for up.
  c->navigation = Selectable::Navigation::Explicit;
  // A lies to the left of C, so a move right can get there through this link and not by position.
  c->selectOnRight = a;
  c->Select();
  Tap(Key::Right);
  EXPECT_EQ(selected(), a);
  c->Select();
  Tap(Key::Up);
  EXPECT_EQ(selected(), c) << "an explicit link left empty goes nowhere";
  // None: B is neither left nor reached.
  b->navigation = Selectable::Navigation::None;
  a->Select();
  Tap(Key::Right);
  EXPECT_EQ(selected(), c) << "automatic navigation passes over a button without navigation";
  // Select still works on a button without navigation. It is the keys that can neither bring the
  // focus here nor take it away.
  b->Select();
  Tap(Key::Left);
  EXPECT_EQ(selected(), b);
}

TEST_F(UiSceneTest, HeldDirectionRepeatsAfterADelay) {
  // Eight buttons in a row, 200 units apart from -700 to 700, leave room beyond R4, so the result
  // below is not just the end of the row.
  for (int i = 0; i < 8; ++i) AddButton(("R" + std::to_string(i)).c_str(), {-700.0f + 200 * i, 0});
  events->currentSelected();
  // With nothing selected yet, the first direction gives the focus to a button and does not move
  // on from it.
  Tap(Key::Right);  // shows the focus on R0
  ASSERT_EQ(selectedName(), "R0");
  input->state.setKey(Key::Right, true);
  app->StepFrames(12);  // 0.2 s: one move only
  EXPECT_EQ(selectedName(), "R1");
  // These frames bring the hold to 42, or 0.7 s. After the move to R1 the repeats fall at 0.4,
  // 0.52 and 0.64 s, which gives R4; the next would come at 0.76 s.
  app->StepFrames(30);  // to 0.7 s: the repeats start at 0.4 s, every 0.12 s
  input->state.setKey(Key::Right, false);
  app->Step();
  EXPECT_EQ(selectedName(), "R4");
}

// ---- pager --------------------------------------------------------------------------

namespace {
// Plain pointers into the scene built by MakePager. changes stays empty until a test attaches a
// callback that fills it; that callback refers to the test's own copy, so it is attached after
// MakePager has returned.
struct PagerScene {
  SnappingPager* pager = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> pages;
  std::vector<std::pair<int, GameObject*>> changes;
};

// A viewport 600 wide below the screen's centre, three pages of its width in a row.
PagerScene MakePager(GameObject* canvas, int count) {
  PagerScene s;
  GameObject* view = GameObject::Create("Pager", canvas);
  auto* vrt = view->AddComponent<RectTransform>();
  vrt->anchoredPosition = {0, -100};
  vrt->sizeDelta = {600, 300};
  // Fully transparent: the viewport gets a graphic of its own without showing one.
  view->AddComponent<Image>()->color = {0, 0, 0, 0};
  s.scroll = view->AddComponent<ScrollRect>();
  s.scroll->horizontal = true;
  s.scroll->vertical = false;
  GameObject* content = GameObject::Create("Content", view);
  auto* crt = content->AddComponent<RectTransform>();
  // Anchored to the viewport's left edge over its full height, with the pivot on that edge, so the
  // content grows to the right as pages are added.
  crt->anchorMin = {0, 0};
  crt->anchorMax = {0, 1};
  crt->pivot = {0, 0.5f};
  crt->sizeDelta = {0, 0};
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  // Gives the content its width, which starts at 0: three pages of 600 make 1800.
  row->fitContent = true;
  row->childAlignment = Text::Align::MiddleLeft;
  s.scroll->content = crt;
  for (int i = 0; i < count; ++i) {
    GameObject* page = GameObject::Create("Page" + std::to_string(i), content);
    // A page is as wide as the viewport, so exactly one fits at a time. Its button is 200 wide in
    // the middle, which leaves 200 bare on either side for drags to start on.
    page->AddComponent<RectTransform>()->sizeDelta = {600, 300};
    GameObject* b = GameObject::Create("PageButton" + std::to_string(i), page);
    b->AddComponent<RectTransform>()->sizeDelta = {200, 80};
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    s.pages.push_back(page);
  }
  // Added last, when the scroll rect already has its content and the pages exist.
  s.pager = view->AddComponent<SnappingPager>();
  return s;
}
}  // namespace

TEST_F(UiSceneTest, FocusMovesIntoThePagerAndTurnsItsPages) {
  AddButton("Top0", {-150, 300});
  AddButton("Top1", {150, 300});
  PagerScene p = MakePager(canvasObj, 3);
  p.pager->onPageChanged.push_back([&](int i, GameObject* e) { p.changes.push_back({i, e}); });
  // A frame for the layout to place the pages; the moves below go by where the buttons are.
  app->Step();
  GameObject::Find("Top0")->GetComponent<Button>()->Select();
  Tap(Key::Down);
  EXPECT_EQ(selectedName(), "PageButton0");
  Tap(Key::Right);
  EXPECT_EQ(selectedName(), "PageButton1") << "the next page's button, beyond the viewport";
  EXPECT_EQ(p.pager->currentPage(), 1);
  // A single report for the turn. Showing page 0 at the start and moving the focus into it did not
  // count as changes.
  ASSERT_EQ(p.changes.size(), 1u);
  EXPECT_EQ(p.changes[0], std::make_pair(1, p.pages[1]));
  // currentPage changes at once, while the content takes some frames to glide there. The position
  // is checked after a second.
  app->StepFrames(60);
  EXPECT_TRUE(p.pager->settled());
  Rect view = Rt(p.scroll->gameObject())->screenRect(), page = Rt(p.pages[1])->screenRect();
  EXPECT_NEAR(page.center().x, view.center().x, 1.0f) << "the page glides to the centre";
  // The scroll commands (E / Q here) turn pages; the focus goes along.
  Tap(Key::E);
  EXPECT_EQ(p.pager->currentPage(), 2);
  EXPECT_EQ(selectedName(), "PageButton2");
  // Already on the last page, so the command is ignored and does not wrap round to the first.
  Tap(Key::E);
  EXPECT_EQ(p.pager->currentPage(), 2) << "no page after the last";
  Tap(Key::Q);
  EXPECT_EQ(selectedName(), "PageButton1");
  app->StepFrames(60);
  Tap(Key::Up);
  // rfind with position 0 tests for a prefix. Top0 and Top1 are equally far from the centred page
  // button, so either is accepted.
  EXPECT_EQ(selectedName().rfind("Top", 0), 0u) << "up leaves the pager";
}

TEST_F(UiSceneTest, PagerScrollsToPagesAndNodesAndRebuilds) {
  PagerScene p = MakePager(canvasObj, 3);
  p.pager->onPageChanged.push_back([&](int i, GameObject* e) { p.changes.push_back({i, e}); });
  app->Step();
  ASSERT_EQ(p.pager->pageCount(), 3);
  // Tells whether a page's centre is within a pixel of the viewport's, which is where a page comes
  // to rest.
  auto centredOn = [&](int i) {
    Rect view = Rt(p.scroll->gameObject())->screenRect(), page = Rt(p.pages[i])->screenRect();
    return std::fabs(page.center().x - view.center().x) < 1.0f;
  };
  p.pager->ScrollTo(2, true);
  EXPECT_TRUE(centredOn(2)) << "immediate: there at once";
  p.pager->ScrollTo(2, false);
  p.pager->ScrollTo(99, false);  // clamped to the last page: no change
  // One report from three calls: the second asked for the page already shown, and 99 was clamped
  // to that same page.
  ASSERT_EQ(p.changes.size(), 1u);
  EXPECT_EQ(p.changes.back(), std::make_pair(2, p.pages[2]));
  // Takes the button, not its page: the pager finds the page that holds the node.
  p.pager->ScrollToNode(GameObject::Find("PageButton0"), false);
  EXPECT_EQ(p.pager->currentPage(), 0);
  // No frame has run since the call, so the content is still where page 2 left it although the
  // current page is already 0.
  EXPECT_FALSE(centredOn(0)) << "not immediate: it glides";
  app->StepFrames(60);
  EXPECT_TRUE(centredOn(0));
  // A fourth page, then the last two gone: the page stays in range and says so.
  GameObject* extra = GameObject::Create("Page3", Rt(p.pages[0])->gameObject()->parent());
  extra->AddComponent<RectTransform>()->sizeDelta = {600, 300};
  // The pager counts its pages here, so this follows each change to the content's children, both
  // the added page and the two hidden further down.
  p.pager->RebuildContent();
  EXPECT_EQ(p.pager->pageCount(), 4);
  p.pager->ScrollTo(3, true);
  extra->SetActive(false);
  p.pages[2]->SetActive(false);
  p.pager->RebuildContent();
  EXPECT_EQ(p.pager->pageCount(), 2);
  // The pager stood on page 3. With pages 2 and 3 inactive, two are left, so the index falls back
  // to 1 and the callback hears of it.
  EXPECT_EQ(p.changes.back(), std::make_pair(1, p.pages[1]));
  // EnsureVisible: nothing when in view, the least shift otherwise.
  app->StepFrames(60);
  std::size_t before = p.changes.size();
  // Page 1 fills the viewport already, so nothing moves and no change is reported.
  p.pager->EnsureVisible(p.pages[1], true, false);
  EXPECT_EQ(p.changes.size(), before);
  // The button starts 200 units into page 0, to the left of the viewport. The least shift puts its
  // left edge on the viewport's, so the content rests 200 units in and not centred on a page; page
  // 0 is the nearer one.
  p.pager->EnsureVisible(GameObject::Find("PageButton0"), true, false);
  Rect view = Rt(p.scroll->gameObject())->screenRect();
  Rect b0 = Rt(GameObject::Find("PageButton0"))->screenRect();
  EXPECT_NEAR(b0.x, view.x, 1.0f) << "the button just comes in at the left edge";
  EXPECT_EQ(p.pager->currentPage(), 0);
}

TEST_F(UiSceneTest, DraggingThePagerSnapsToAPage) {
  PagerScene p = MakePager(canvasObj, 3);
  app->Step();
  Rect view = Rt(p.scroll->gameObject())->screenRect();
  // Screen points have the origin at the top left.
  glm::vec2 start{view.center().x + 200, Screen::height() - view.center().y};
  // Drags one finger sideways by dx from start and waits a second for the snap. The way is split
  // over five frames, so -400 moves 80 at a time and is seen as a drag and not as a jump.
  auto drag = [&](float dx) {
    input->BeginTouch(1, start);
    app->Step();
    for (int i = 1; i <= 5; ++i) {
      input->MoveTouch(1, start + glm::vec2(dx * i / 5, 0));
      app->Step();
    }
    input->EndTouch(1);
    app->StepFrames(60);
  };
  // A sixth of the page's width is not enough to turn it.
  drag(-100);  // a small pull left: back to the page
  EXPECT_EQ(p.pager->currentPage(), 0);
  // Two thirds of the width, well past the middle between two pages.
  drag(-400);  // a clear pull: the next page
  EXPECT_EQ(p.pager->currentPage(), 1);
  EXPECT_TRUE(p.pager->settled());
  int clicks = 0;
  GameObject::Find("PageButton1")->GetComponent<Button>()->onClick.push_back([&] { ++clicks; });
  // The finger goes down 200 to the right of the centre, while the button reaches only 100 to
  // either side.
  drag(-30);  // starts on nothing clickable
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(p.pager->currentPage(), 1);
  Rect b1 = Rt(GameObject::Find("PageButton1"))->screenRect();
  // screenRect has y upwards and touches have it downwards, so the height is flipped.
  glm::vec2 onButton{b1.center().x, Screen::height() - b1.center().y};
  input->BeginTouch(2, onButton);
  app->Step();
  // Half a page in a single frame. The finger lands on the button, but moving this far makes it a
  // drag: the page turns and the click is dropped.
  input->MoveTouch(2, onButton + glm::vec2(-300, 0));
  app->Step();
  input->EndTouch(2);
  app->StepFrames(60);
  EXPECT_EQ(clicks, 0) << "a drag that starts on a button is not a click";
  EXPECT_EQ(p.pager->currentPage(), 2);
}

// ---- text input ----------------------------------------------------------------------

TEST_F(UiSceneTest, InputFieldTakesTypedUtf8WithACaretAndACap) {
  GameObject* go = Panel("Name", {0, 0}, {600, 80});
  auto* field = go->AddComponent<InputField>();
  GameObject* label = GameObject::Create("Label", go);
  label->AddComponent<RectTransform>()->Fill();
  field->textComponent = label->AddComponent<Text>();
  // Counted in characters. The text typed below reaches 6 characters but takes 15 bytes, so a cap
  // on bytes would show.
  field->characterLimit = 6;
  // Gives a left arrow somewhere to go, so the check that the focus stays on the field while
  // editing means something.
  AddButton("Neighbour", {-500, 0});
  int cancels = 0, ended = 0;
  std::string endedWith;
  events->onCancel.push_back([&] { ++cancels; });
  field->onEndEdit.push_back([&](const std::string& t) {
    ++ended;
    endedWith = t;
  });
  // Selecting gives the field the focus without starting an edit; that takes the Return below.
  field->Select();
  Tap(Key::Return);
  ASSERT_TRUE(field->isFocused()) << "submit starts editing";
  auto type = [&](const std::string& t) {
    input->state.text = t;
    app->Step();
  };
  type("Zé");
  type("日本語");
  EXPECT_EQ(field->text, "Zé日本語");
  // Five characters in 12 bytes: the caret counts characters, not bytes.
  EXPECT_EQ(field->caretPosition(), 5);
  Tap(Key::Left);
  Tap(Key::Left);
  // Two steps left from 5 put the caret at 3, between the third and the fourth character. The new
  // one goes in there and the caret moves on to 4.
  type("⚽");
  EXPECT_EQ(field->text, "Zé日⚽本語") << "typed at the caret";
  EXPECT_EQ(field->caretPosition(), 4);
  type("X");
  EXPECT_EQ(field->text, "Zé日⚽本語") << "six characters is the cap, whatever their bytes";
  Tap(Key::Backspace);
  EXPECT_EQ(field->text, "Zé日本語") << "backspace takes the whole character before the caret";
  EXPECT_EQ(field->textComponent->text, field->text);
  // The label is told where to draw the caret while the field is being edited; -1 means none.
  EXPECT_GE(field->textComponent->caret, 0);
  Tap(Key::Left);
  EXPECT_EQ(selectedName(), "Name") << "arrows move the caret, not the focus";
  EXPECT_EQ(cancels, 0);
  Tap(Key::Escape);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(cancels, 0) << "the key that ends editing does not also go back";
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(endedWith, "Zé日本語");
  EXPECT_EQ(field->textComponent->caret, -1) << "no caret when not editing";
  type("more");
  EXPECT_EQ(field->text, "Zé日本語") << "typing without editing changes nothing";
  // Nothing is being edited now, so this Escape goes through to onCancel, unlike the one that
  // ended the edit.
  Tap(Key::Escape);
  EXPECT_EQ(cancels, 1);
}

TEST_F(UiSceneTest, InputFieldEditingCases) {
  GameObject* go = Panel("Field", {0, 0}, {600, 80});
  auto* f = go->AddComponent<InputField>();
  using K = InputField::Keys;
  // One edit: the text and caret before, what is typed and which editing keys are down, the cap,
  // then the text and caret after. Carets count characters, and a limit of 0 means no cap.
  struct Case {
    const char* text;
    int caret;
    const char* typed;
    K keys;
    int limit;
    const char* expected;
    int expectedCaret;
  };
  K backspace, del, home, end;
  backspace.backspace = true;
  del.del = true;
  home.home = true;
  end.end = true;
  // Carets stop at both ends of the text. Input that goes over the cap is cut and not refused as a
  // whole: "cdef" typed after "ab" with a cap of 4 leaves "abcd".
  const Case cases[] = {
      {"", 0, "abc", {}, 0, "abc", 3},        {"abc", 1, "", backspace, 0, "bc", 0},
      {"abc", 0, "", backspace, 0, "abc", 0},  // nothing before the caret
      {"aé", 2, "", backspace, 0, "a", 1},     // a two-byte character goes whole
      {"a𝄞", 2, "", backspace, 0, "a", 1},     // and a four-byte one
      {"abc", 1, "", del, 0, "ac", 1},        {"abc", 3, "", del, 0, "abc", 3},  // nothing after it
      {"ab", 1, "Ü", {}, 3, "aÜb", 2},        {"abc", 3, "d", {}, 3, "abc", 3},  // at the cap
      {"ab", 2, "cdef", {}, 4, "abcd", 4},                                       // cut at the cap
      {"", 0, "a\tb\x7f\n", {}, 0, "ab", 2},  // control characters are not text
      {"", 0, "x\xc3", {}, 0, "x", 1},        // a cut-off sequence is dropped
      {"", 0, "\xff\xfeok", {}, 0, "ok", 2},  // so are bytes that are no UTF-8
      {"xy", 2, "", home, 0, "xy", 0},        {"xy", 0, "", end, 0, "xy", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' + '" + c.typed + "'");
    // Ends the edit of the case before. The text and cap are set while the field is at rest and
    // the caret once editing has begun, so no case inherits the last one's state.
    f->DeactivateInputField();
    f->characterLimit = c.limit;
    f->text = c.text;
    f->ActivateInputField();
    f->SetCaretPosition(c.caret);
    // Calls the editing step directly, without a frame, so typed text and keys arrive exactly as
    // the table has them.
    f->Edit(c.typed, c.keys);
    EXPECT_EQ(f->text, c.expected);
    EXPECT_EQ(f->caretPosition(), c.expectedCaret);
  }
}

// ---- text layout ----------------------------------------------------------------------

TEST_F(UiSceneTest, TextBreaksWrapsAlignsAndPlacesTheCaret) {
  // At the reference size a canvas unit is a pixel; the box font's glyphs
  // advance 24 and lines are 48 apart at size 48.
  GameObject* go = Panel("Label", {0, 0}, {100, 200});
  auto* t = go->AddComponent<Text>();
  t->fontSize = 48;
  // Handed to LayoutText in place of the panel's own rectangle, so expected positions count from a
  // lower left corner at (0, 0), with the top at 200.
  const Rect r{0, 0, 100, 200};
  struct Case {
    const char* text;
    bool wrap;
    std::vector<std::u32string> lines;
  };
  // Four glyphs take 96 of the 100 units and a fifth would need 120. "AB CD" therefore has to
  // break, and the space it breaks at belongs to neither line.
  const Case cases[] = {
      {"AB CD", true, {U"AB", U"CD"}},         // wraps at the space
      {"AB CD", false, {U"AB CD"}},            // or not at all
      {"AB\nCD", false, {U"AB", U"CD"}},       // line breaks always break
      {"ABCDEFGH", true, {U"ABCD", U"EFGH"}},  // a word too long is cut
      {"A\n\nB", true, {U"A", U"", U"B"}},     // an empty line is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t->text = c.text;
    t->wrap = c.wrap;
    EXPECT_EQ(LayoutText(*t, r, 1.0f).lines, c.lines);
  }
  t->wrap = true;
  t->text = "AB";
  struct Align {
    Text::Align a;
    float left, top;
  };
  // "AB" is 48 wide and one line high. Centred, its left is (100 - 48) / 2 = 26 and its top 100 +
  // 24 = 124; at the lower right they are 100 - 48 = 52 and 48.
  const Align aligns[] = {{Text::Align::UpperLeft, 0, 200},
                          {Text::Align::MiddleCenter, 26, 124},
                          {Text::Align::LowerRight, 52, 48}};
  for (const Align& a : aligns) {
    t->alignment = a.a;
    UiTextLayout l = LayoutText(*t, r, 1.0f);
    EXPECT_NEAR(l.bounds.x, a.left, 1.0f);
    EXPECT_NEAR(l.bounds.y + l.bounds.height, a.top, 1.0f);
  }
  t->alignment = Text::Align::UpperLeft;
  t->text = "AB\nC";
  struct Caret {
    int index;
    glm::vec2 at;
  };
  // Index 2 is after the B, still on the first line at 2 * 24 = 48. Index 3 is past the line
  // break, so it starts the second line, whose top is 200 - 48 = 152.
  const Caret carets[] = {{0, {0, 200}}, {2, {48, 200}}, {3, {0, 152}}, {4, {24, 152}}};
  for (const Caret& c : carets) {
    t->caret = c.index;
    UiTextLayout l = LayoutText(*t, r, 1.0f);
    // Stops the test if there is no caret, since caretTop has nothing to say then.
    ASSERT_TRUE(l.hasCaret) << c.index;
    EXPECT_NEAR(l.caretTop.x, c.at.x, 0.5f) << c.index;
    EXPECT_NEAR(l.caretTop.y, c.at.y, 0.5f) << c.index;
  }
  t->caret = -1;
  // A very long word is cut into lines of four (96 of the 100 units) in one pass.
  t->text = std::string(2000, 'W');
  UiTextLayout longWord = LayoutText(*t, r, 1.0f);
  ASSERT_EQ(longWord.lines.size(), 500u);
  EXPECT_EQ(longWord.lines.back(), U"WWWW");
  // 100 characters over the limit, in a very wide box, so the count of glyphs shows the cut and
  // not the shape of the box.
  t->text = std::string(kMaxLaidOutCharacters + 100, 'x');
  EXPECT_EQ(LayoutText(*t, {0, 0, 1e6f, 200}, 1.0f).glyphs.size(), kMaxLaidOutCharacters)
      << "a runaway text is cut";
  t->text = "ABCDEFGHIJ";
  t->wrap = false;
  // Ten glyphs at size 48 are 240 wide and the box has 130. Half the size gives 120, so the fitted
  // width has to land between 120 and 130.
  t->bestFit = true;
  UiTextLayout fit = LayoutText(*t, {0, 0, 130, 200}, 1.0f);
  EXPECT_LE(fit.bounds.width, 130.0f) << "best fit shrinks the text into its box";
  EXPECT_GE(fit.bounds.width, 120.0f) << "but no further than half its size";
}

// ---- layout groups ----------------------------------------------------------------------

TEST_F(UiSceneTest, LayoutGroupsPlaceAndSizeTheirChildren) {
  GameObject* row = GameObject::Create("Row", canvasObj);
  auto* rrt = row->AddComponent<RectTransform>();
  rrt->sizeDelta = {1000, 200};  // centred: x from 460, top at 640
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  // In the order left, right, top, bottom, as the results show: the first child starts 10 in and
  // 30 down, and 30 and 70 come off the inner width and height below.
  g->padding = {10, 20, 30, 40};
  g->spacing = 5;
  const float widths[] = {100, 200, 50};
  std::vector<GameObject*> kids;
  for (float w : widths) {
    GameObject* k = Panel("Kid", {0, 0}, {w, 80}, row);
    kids.push_back(k);
  }
  GameObject* hidden = Panel("Hidden", {0, 0}, {300, 80}, row);
  // An inactive child takes no room and no spacing, so the numbers below are for three children.
  hidden->SetActive(false);
  // Places the children right away, without a frame. It has to be called again after each change
  // to a group.
  UI::ApplyLayout(canvasObj);
  // Each child starts where the last one ended plus the spacing: 460 + 10 = 470, then 470 + 100 +
  // 5 = 575, then 575 + 200 + 5 = 780.
  const float lefts[] = {470, 575, 780};
  for (int i = 0; i < 3; ++i) {
    Rect r = Rt(kids[i])->screenRect();
    EXPECT_FLOAT_EQ(r.x, lefts[i]);
    EXPECT_FLOAT_EQ(r.y + r.height, 640 - 30);
    EXPECT_FLOAT_EQ(r.width, widths[i]);
  }
  // Controlled and expanded: equal shares of the inner width, the full inner height.
  g->childControlWidth = g->childControlHeight = g->childForceExpandWidth = true;
  UI::ApplyLayout(canvasObj);
  for (GameObject* k : kids) {
    // The widths set earlier no longer matter: 1000 less 30 of padding and two gaps of 5 leaves
    // 960, or 320 for each child.
    EXPECT_FLOAT_EQ(Rt(k)->screenRect().width, (1000 - 30 - 10) / 3.0f);
    EXPECT_FLOAT_EQ(Rt(k)->screenRect().height, 200 - 70);
  }
  // A column that fits its content.
  GameObject* col = GameObject::Create("Column", canvasObj);
  // The height of 10 is just a start, which fitContent replaces.
  col->AddComponent<RectTransform>()->sizeDelta = {300, 10};
  auto* v = col->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {0, 0, 5, 5};
  v->fitContent = true;
  for (int i = 0; i < 3; ++i) Panel("Item", {0, 0}, {300, 50}, col);
  UI::ApplyLayout(canvasObj);
  // Three items, two gaps and 5 of padding at each end make 180.
  EXPECT_FLOAT_EQ(Rt(col)->screenRect().height, 3 * 50 + 2 * 10 + 10);
}

// ---- pointer, groups and states ------------------------------------------------------------

TEST_F(UiSceneTest, CanvasGroupsBlockOrPassThePointer) {
  int clicks = 0;
  Button* b = AddButton("Under", {0, 0});
  b->onClick.push_back([&] { ++clicks; });
  // Made after the button, so it lies over it. Its size of 0 does not matter, because Fill
  // stretches it over the canvas.
  GameObject* scrim = Panel("Scrim", {0, 0}, {0, 0});
  Rt(scrim)->Fill();
  auto click = [&] {
    input->state.mousePosition = {960, 540};
    input->state.mouseButtons[0] = true;
    app->Step();
    input->state.mouseButtons[0] = false;
    app->Step();
  };
  click();
  EXPECT_EQ(clicks, 0) << "a full-screen image over the button takes the click";
  auto* group = scrim->AddComponent<CanvasGroup>();
  // The scrim is still drawn over the button; it just no longer counts when the pointer looks for
  // what it hits.
  group->blocksRaycasts = false;
  click();
  EXPECT_EQ(clicks, 1) << "a group that does not block lets the click through";
  // A group that is not interactable keeps the focus out.
  GameObject* covered = GameObject::Create("Covered", canvasObj);
  covered->AddComponent<RectTransform>()->Fill();
  covered->AddComponent<CanvasGroup>()->interactable = false;
  AddButton("Inside", {400, 0}, covered);
  b->Select();
  // The one button to the right of B is inside the group that is not interactable, so the focus
  // finds nowhere to go.
  Tap(Key::Right);
  EXPECT_EQ(selected(), b);
}

TEST_F(UiSceneTest, ButtonStatesTintTheirGraphic) {
  Button* a = AddButton("A", {-300, 0});
  Button* b = AddButton("B", {300, 0});
  // A different colour for each state, so that a tint tells which state the button is in.
  for (Button* x : {a, b}) {
    x->normalColor = {0.8f, 0.8f, 0.8f, 1};
    x->highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    x->selectedColor = {1, 1, 1, 1};
    x->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    x->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  }
  a->Select();
  app->Step();
  EXPECT_EQ(a->targetGraphic->tint, a->selectedColor);
  EXPECT_EQ(b->targetGraphic->tint, b->normalColor);
  input->state.mousePosition = {960 + 300, 540};  // over B
  app->Step();
  EXPECT_EQ(b->targetGraphic->tint, b->highlightedColor);
  // The position still points at B, so it is this flag alone that must end the highlight.
  input->state.mouseInside = false;  // the pointer left the window where B is
  app->Step();
  EXPECT_EQ(b->targetGraphic->tint, b->normalColor);
  input->state.mouseInside = true;
  app->Step();
  EXPECT_EQ(b->targetGraphic->tint, b->highlightedColor);
  input->state.mouseButtons[0] = true;
  app->Step();
  EXPECT_EQ(b->targetGraphic->tint, b->pressedColor);
  input->state.mouseButtons[0] = false;
  // Both changes come in the same frame: the button is let go over B while A is switched off. The
  // tint of A is then the disabled one.
  a->interactable = false;
  app->Step();
  EXPECT_EQ(a->targetGraphic->tint, a->disabledColor);
}

TEST_F(UiSceneTest, SliderFollowsPointerAndKeysAndShowsItsValue) {
  // Centred, the track runs from 760 to 1160 on screen, so 100 pixels are a quarter of the range.
  GameObject* go = Panel("Volume", {0, 0}, {400, 40});
  auto* s = go->AddComponent<Slider>();
  GameObject* fill = Panel("Fill", {0, 0}, {0, 0}, go);
  s->fillRect = Rt(fill);
  s->SetValue(0.25f);
  // The fill takes its size from the value here: a quarter of 400 is 100.
  UI::ApplyLayout(canvasObj);
  EXPECT_FLOAT_EQ(Rt(fill)->screenRect().width, 100);
  s->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(s->value(), 0.25f) << "a broken value is refused";
  // Press at a quarter, drag to three quarters.
  s->SetValue(0.5f);
  input->state.mousePosition = {760 + 100, 540};
  input->state.mouseButtons[0] = true;
  app->Step();
  // The value stood at 0.5 before, so reading 0.25 shows that the press moved it without any drag.
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f) << "the press itself sets the value";
  // The button is still held, so this goes on with the same drag: 300 of 400 is 0.75.
  input->state.mousePosition = {760 + 300, 540};
  app->Step();
  EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
  input->state.mouseButtons[0] = false;
  app->Step();
  s->Select();
  // One key press is a tenth of the range, down from the 0.75 that the drag left.
  Tap(Key::Left);
  EXPECT_NEAR(s->value(), 0.65f, 1e-4f);
}

TEST_F(UiSceneTest, ToggleShowsItsTickWhileOn) {
  GameObject* go = Panel("Sound", {0, 0}, {80, 80});
  auto* t = go->AddComponent<Toggle>();
  auto* tick = Panel("Tick", {0, 0}, {60, 60}, go)->GetComponent<Image>();
  // The toggle switches this image on and off with its value; the image is otherwise an ordinary
  // child.
  t->graphic = tick;
  std::vector<bool> seen;
  t->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
  app->Step();
  // The toggle starts off, and one frame is enough for the tick, which was made visible, to be
  // hidden.
  EXPECT_FALSE(tick->enabled());
  t->Select();
  Tap(Key::Return);
  EXPECT_TRUE(t->isOn);
  EXPECT_TRUE(tick->enabled());
  Tap(Key::Return);
  // One report for each switch, with the new value, and none for the first frame.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(tick->enabled());
}

TEST_F(UiSceneTest, EditingEndsWhenTheFocusGoesElsewhere) {
  GameObject* go = Panel("Name", {0, 0}, {600, 80});
  auto* field = go->AddComponent<InputField>();
  // Below the field and clear of it: y of -300 on the canvas is 540 + 300 in the pointer's
  // coordinates, which run downwards.
  Button* other = AddButton("Other", {0, -300});
  std::vector<std::string> ended;
  field->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
  field->Select();
  Tap(Key::Return);
  input->state.text = "Ana";
  app->Step();
  // A click on another button takes the focus, and the edit ends with what was typed.
  input->state.mousePosition = {960, 540 + 300};
  input->state.mouseButtons[0] = true;
  app->Step();
  input->state.mouseButtons[0] = false;
  app->Step();
  EXPECT_EQ(selected(), other);
  EXPECT_FALSE(field->isFocused());
  // Exactly one entry: losing the focus ends the edit once, although the click takes two frames.
  EXPECT_EQ(ended, (std::vector<std::string>{"Ana"}));
  // The focus is on the other button by now, so this text must not reach the field.
  input->state.text = "x";
  app->Step();
  EXPECT_EQ(field->text, "Ana");
  // Hidden while editing: the edit ends too.
  field->Select();
  Tap(Key::Return);
  ASSERT_TRUE(field->isFocused());
  // The edit ends inside this call. No frame runs before the checks below.
  go->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiSceneTest, AListScrollsToTheFocusAndToTheWheelOnlyUnderThePointer) {
  GameObject* view = Panel("List", {0, 0}, {400, 300});  // y 390..690 on screen
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::Create("Items", view);
  auto* crt = content->AddComponent<RectTransform>();
  // Anchored along the viewport's top edge with the pivot there too, so the list grows downwards
  // and its first item is in view at the start.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->fitContent = true;
  // The items are made 0 wide; the column stretches them to the width of the content.
  column->childControlWidth = true;
  std::vector<Button*> items;
  for (int i = 0; i < 10; ++i) {
    GameObject* it = Panel(("Item" + std::to_string(i)).c_str(), {0, 0}, {0, 80}, content);
    items.push_back(it->AddComponent<Button>());
  }
  scroll->content = crt;
  app->Step();
  // The content is 890 high and 300 of it show, which leaves 590 to scroll.
  EXPECT_FLOAT_EQ(scroll->scrollRange().y, 10 * 80 + 9 * 10 - 300);
  items[0]->Select();
  for (int i = 0; i < 6; ++i) Tap(Key::Down);
  ASSERT_EQ(selected(), items[6]);
  Rect v = Rt(view)->screenRect(), r = Rt(items[6]->gameObject())->screenRect();
  EXPECT_GE(r.y, v.y - 0.01f) << "the focused item is scrolled into view";
  EXPECT_LE(r.y + r.height, v.y + v.height + 0.01f);
  // Item 6 ends 620 below the top of the list, so a scroll of 320 brings it just inside and the
  // two lower edges meet.
  EXPECT_NEAR(r.y, v.y, 0.5f) << "by no more than needed";
  // The wheel: nothing while the pointer is elsewhere, clamped at the end.
  float before = scroll->normalizedPosition().y;
  // Outside the list, whose left edge is at 760, so the wheel belongs to nothing here.
  input->state.mousePosition = {100, 100};
  input->state.wheel = -1;
  app->Step();
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, before);
  input->state.mousePosition = {960, 540};
  // The wheel is set anew for each frame. Twenty turns are more than the way to the end, so the
  // position has to stop at 1, the bottom; turning back stops at 0, the top.
  for (int i = 0; i < 20; ++i) {
    input->state.wheel = -1;
    app->Step();
  }
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
  for (int i = 0; i < 20; ++i) {
    input->state.wheel = 1;
    app->Step();
  }
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
}

TEST(UiAtlasTest, TellsWhichRowsChangedSoOnlyThoseAreUploaded) {
  UiAtlas& atlas = UiAtlas::Shared();
  // Taken before anything is added, as the starting point for asking what has changed since.
  const std::uint64_t before = atlas.texture()->version();
  auto paint = [](Texture& t, glm::ivec2 o) { t.FillRect(o.x, o.y, 10, 10, {255, 255, 255, 255}); };
  // The atlas is shared by the whole program, so the names are ones that no other sprite uses.
  const UiSprite* a = atlas.AddSprite("rows test a", 10, 10, glm::vec4(0), paint);
  const UiSprite* b = atlas.AddSprite("rows test b", 10, 30, glm::vec4(0), paint);
  ASSERT_TRUE(a && b);
  auto rows = atlas.RowsChangedSince(before);
  ASSERT_TRUE(rows);
  // The range may be larger than the two rooms but has to cover both. For the second that means
  // all 30 rows, although paint fills just ten of them.
  EXPECT_LE(rows->first, std::min(a->origin.y, b->origin.y));
  EXPECT_GE(rows->second, std::max(a->origin.y + 10, b->origin.y + 30));
  // Painted without saying where: the whole atlas must go up.
  atlas.texture()->MarkChanged();
  // MarkChanged on the texture leaves no rows behind, so a range from before it would be
  // incomplete, and the empty answer asks for a full upload.
  EXPECT_FALSE(atlas.RowsChangedSince(before));
  EXPECT_FALSE(atlas.RowsChangedSince(0)) << "history that old is not kept";
  // Names that are not sprites find nothing; a full atlas says so.
  EXPECT_FALSE(atlas.Find("no such sprite"));
  EXPECT_FALSE(atlas.Allocate(UiAtlas::kSize, 4));
}

// The built-in sprites are painted when the atlas's pixels are first used, not
// when it is made: they must be there then, and the blank rooms clear white.
TEST(UiAtlasTest, BuiltInSpritesAreThereWhenThePixelsAreUsed) {
  UiAtlas& atlas = UiAtlas::Shared();
  const Texture& t = *atlas.texture();
  // A point in a sprite's room and the bounds of its alpha. Bounds leave room for soft edges, as
  // on the ring's band, and equal ones demand an exact value.
  struct Case {
    const char* sprite;
    glm::ivec2 at;  // inside the sprite's room
    int minAlpha, maxAlpha;
  };
  const Case cases[] = {{"white", {4, 4}, 255, 255}, {"circle", {32, 32}, 255, 255},
                        {"circle", {1, 1}, 0, 0},    {"ring", {32, 3}, 200, 255},
                        {"ring", {32, 32}, 0, 0},    {"fade", {4, 1}, 240, 255}};
  for (const Case& c : cases) {
    const UiSprite* s = atlas.Find(c.sprite);
    ASSERT_TRUE(s) << c.sprite;
    // Points count from the corner of the sprite's room, so they hold wherever the atlas has
    // placed it.
    glm::u8vec4 p = t.GetPixel(s->origin.x + c.at.x, s->origin.y + c.at.y);
    EXPECT_GE(p.a, c.minAlpha) << c.sprite << " at " << c.at.x << "," << c.at.y;
    EXPECT_LE(p.a, c.maxAlpha) << c.sprite << " at " << c.at.x << "," << c.at.y;
    // Colour is checked where alpha is 0 as well: a clear pixel still has to be white.
    EXPECT_EQ(glm::u8vec3(p), glm::u8vec3(255)) << c.sprite;
  }
  // The blank pixel between rooms: clear, and white so that filtering does not darken edges.
  const UiSprite* white = atlas.Find("white");
  // One pixel to the left of the room, so outside the sprite itself.
  EXPECT_EQ(t.GetPixel(white->origin.x - 1, white->origin.y), glm::u8vec4(255, 255, 255, 0));
}

TEST_F(UiSceneTest, ATapPressesAButtonAndOnlyTheFirstFingerCounts) {
  std::vector<std::string> clicks;
  for (const char* n : {"Left", "Right"}) {
    Button* b = AddButton(n, {std::string(n) == "Left" ? -300.0f : 300.0f, 0});
    // n is copied and points at a string literal, so it stays good after the loop; clicks is
    // shared by both buttons and keeps their order.
    b->onClick.push_back([&clicks, n] { clicks.push_back(n); });
  }
  const glm::vec2 left{960 - 300, 540}, right{960 + 300, 540};
  input->BeginTouch(1, left);
  app->Step();
  input->BeginTouch(2, right);  // a second finger while the first is down
  app->Step();
  input->EndTouch(2);
  app->Step();
  // The second finger went down and up on the right button while the first was still held, which
  // would have been a full tap by itself.
  EXPECT_TRUE(clicks.empty()) << "the second finger does nothing";
  input->EndTouch(1);
  app->Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));
  EXPECT_EQ(selectedName(), "Left") << "a tap also gives the focus";
  // Pressed on one button, let go over the other: no click.
  input->BeginTouch(3, left);
  app->Step();
  // Slides from one button to the other without lifting. A click needs the press and the release
  // on the same button, so neither gets one.
  input->MoveTouch(3, right);
  app->Step();
  input->EndTouch(3);
  app->Step();
  EXPECT_EQ(clicks.size(), 1u);
}

// A dialog's button is destroyed by its own click: the event system lets go
// of it, and the frames after read nothing of it.
TEST_F(UiSceneTest, AWidgetDestroyedWhileFocusedOrPressedIsLetGo) {
  Button* keep = AddButton("Keep", {-300, 0});
  Button* gone = AddButton("Gone", {300, 0});
  // The callback runs from inside the button that it destroys, so gone must not be dereferenced
  // after the Return below; the test goes on with keep.
  gone->onClick.push_back([gone] { GameObject::Destroy(gone->gameObject()); });
  app->Step();
  events->SetSelected(gone);
  Tap(Key::Return);  // the click destroys the focused button
  // One more frame after the one in which the button went, to show that nothing still reaches for
  // it.
  app->Step();
  EXPECT_EQ(selected(), nullptr);
  events->SetSelected(keep);
  // Keep is the one button left, so the move finds no target and the focus stays on it.
  Tap(Key::Down);  // navigation goes on from a live element
  EXPECT_EQ(selectedName(), "Keep");
}
