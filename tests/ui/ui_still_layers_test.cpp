// The UI's still layers kept as a picture: every frame must come out pixel for
// pixel as a full redraw would draw it, whatever moves, changes or hides.
#include "UiRenderFixture.h"

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {
// Draws a small canvas twice for each check, once whole and once with caching on, and compares the
// pixels. Tests add their boxes under root, where a later box is drawn over an earlier one.
class StillLayersTest : public UiRenderTest {
 protected:
  void SetUp() override {
    // The reference resolution below equals this size, so one canvas unit is one pixel. If Open
    // fails, SetUp ends here and the test body does not run.
    ASSERT_TRUE(Open(320, 180));
    root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = {320, 180};
    root->AddComponent<RectTransform>()->Fill();
  }
  Image* Box(const char* name, Rect r, glm::vec4 color) {
    GameObject* go = GameObject::Create(name, root);
    auto* rt = go->AddComponent<RectTransform>();
    // With anchors and pivot in the parent's lower left corner, r is a plain rectangle measured
    // from that corner in canvas units.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    auto* i = go->AddComponent<Image>();
    i->color = color;
    return i;
  }
  // One frame drawn whole, then the same frame through the kept picture.
  void ExpectSameAsRedrawn(const std::string& what) {
    raw->SetUiCaching(false);
    Frame();
    // Copied because the next Frame overwrites pixels. Caching stays on afterwards, so counters
    // read after this call describe the frame drawn from the kept picture.
    const std::vector<glm::u8vec4> redrawn = pixels;
    raw->SetUiCaching(true);
    Frame();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != redrawn[i];
    EXPECT_EQ(differing, 0u) << what;
  }
  GameObject* root = nullptr;
};
}  // namespace

TEST_F(StillLayersTest, EveryFrameEqualsAFullRedraw) {
  // The opaque ground made next covers this box completely, which makes it the one quad expected
  // to be hidden.
  Image* hiddenBelow = Box("Beneath", {0, 0, 320, 180}, {1, 0, 0, 1});
  Box("Ground", {0, 0, 320, 180}, {0.05f, 0.3f, 0.1f, 1});
  Image* veil = Box("Veil", {0, 0, 320, 180}, {0, 0, 0, 0.4f});
  Box("Panel", {40, 30, 240, 120}, {0.2f, 0.5f, 0.9f, 0.7f});
  Image* mover = Box("Mover", {50, 40, 30, 30}, {1, 0.8f, 0.1f, 0.8f});
  Box("Over the mover", {60, 50, 100, 20}, {1, 1, 1, 0.5f});
  auto picture = std::make_shared<Texture>(8, 8, glm::u8vec4{10, 200, 30, 255});
  Image* moving = Box("Moving picture", {220, 40, 40, 60}, {1, 1, 1, 1});
  moving->sprite = picture;
  GameObject* label = GameObject::Create("Label", root);
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->anchorMin = lrt->anchorMax = lrt->pivot = {0, 0};
  lrt->anchoredPosition = {50, 120};
  lrt->sizeDelta = {220, 40};
  auto* text = label->AddComponent<Text>();
  text->text = "KICK OFF";
  text->fontSize = 28;

  ExpectSameAsRedrawn("the first frame");
  ExpectSameAsRedrawn("a still frame");
  EXPECT_GT(raw->uiKeptQuads(), 3u) << "the still layers come from the picture";
  EXPECT_EQ(raw->uiHiddenQuads(), 1u) << "the box beneath the opaque ground is skipped";

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on one another: a change stays in place for the later ones, and the ground has
  // to go before it can come back.
  const Step steps[] = {
      {"a box moving under a later one",
       [&] {
         mover->gameObject()->GetComponent<RectTransform>()->anchoredPosition += glm::vec2(7, 3);
       }},
      {"the same box moving again",
       [&] { mover->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x += 5; }},
      {"a picture whose pixels change",
       [&] {
         // Repaints the left half of the 8 by 8 picture in place. The Image still points at the
         // same texture, so MarkChanged is what announces the new pixels.
         picture->FillRect(0, 0, 4, 8, {200, 20, 90, 255});
         picture->MarkChanged();
       }},
      {"a still layer changing its colour", [&] { veil->color.a = 0.6f; }},
      {"the text changing", [&] { text->text = "HALF TIME"; }},
      {"a change beneath the opaque ground",
       [&] {
         hiddenBelow->color = {0, 0, 1, 1};
       }},
      {"the ground gone: the camera's picture shows",
       [&] { root->FindDescendant("Ground")->SetActive(false); }},
      {"the ground back", [&] { root->FindDescendant("Ground")->SetActive(true); }},
  };
  for (const Step& s : steps) {
    s.change();
    ExpectSameAsRedrawn(s.what);
    // Nothing has changed since the check before, so this one catches a stale picture that shows
    // up once things are still again.
    ExpectSameAsRedrawn(std::string(s.what) + ", a frame later");
  }
  // Settled again after the changes: the picture holds nearly everything.
  for (int i = 0; i < 40; ++i) Frame();
  // The 40 frames above ran with caching on, as the last check left it.
  ExpectSameAsRedrawn("settled");
  EXPECT_GT(raw->uiKeptQuads(), 5u);
}
