/*
 * Flattens the active UI tree into one list of triangles, grouped into batches by texture. After
 * the layouts are applied, each root canvas is walked depth first, handing down the parent's pixel
 * rectangle, scale, alpha and clip box. An element's own images and texts come before its
 * children, so later quads lie on top and the order of emission must be kept. Clipping is done
 * here by cutting quads and their uvs, so it needs no change of batch.
 */
#include "platform/ui/UiBatcher.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"

namespace {
// Stored as edges, not as origin and size, so that intersecting two boxes is a plain min and max.
struct Box {
  float x0, y0, x1, y1;  // pixels, y up
};

// Appends to the draw list it is given. Quad adds to the last batch, so Use or UseAtlas has to
// come first.
class Emitter {
 public:
  explicit Emitter(UiDrawList& out) : out_(out), atlas_(UiAtlas::Shared()) {}

  void Use(Texture* tex, const TexturePtr& keep = nullptr) {
    // Only the last batch is continued; going back to an earlier one with the same texture would
    // change what covers what.
    if (!out_.batches.empty() && out_.batches.back().texture == tex) return;
    UiDrawBatch b;
    b.texture = tex;
    b.keep = keep;
    b.first = out_.vertices.size();
    out_.batches.push_back(b);
  }
  void UseAtlas() { Use(atlas_.texture().get()); }
  std::size_t size() const { return out_.vertices.size(); }
  // Moves the vertices emitted since `first`.
  template <class F>
  void MoveSince(std::size_t first, F&& f) {
    // Works on finished vertices in pixels, so it must run before the children add theirs.
    for (std::size_t i = first; i < out_.vertices.size(); ++i) {
      glm::vec3& p = out_.vertices[i].position;
      const glm::vec2 q = f(glm::vec2(p));
      p.x = q.x;
      p.y = q.y;
    }
  }

  // A quad; uv0 at the top left, uv1 at the bottom right; cut to the clip box.
  void Quad(Box b, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& c, const Box* clip) {
    if (b.x1 <= b.x0 || b.y1 <= b.y0 || c.a <= 0.0f) return;
    if (clip) {
      Box k{std::max(b.x0, clip->x0), std::max(b.y0, clip->y0), std::min(b.x1, clip->x1),
            std::min(b.y1, clip->y1)};
      if (k.x1 <= k.x0 || k.y1 <= k.y0) return;
      // Uv per pixel. V grows downwards while y grows upwards, so a cut at the top moves uv0.y. A
      // box from 0 to 10 with u from 0 to 1, cut at x 4, starts at u 0.4.
      float du = (uv1.x - uv0.x) / (b.x1 - b.x0), dv = (uv1.y - uv0.y) / (b.y1 - b.y0);
      glm::vec2 n0{uv0.x + (k.x0 - b.x0) * du, uv0.y + (b.y1 - k.y1) * dv};
      glm::vec2 n1{uv1.x - (b.x1 - k.x1) * du, uv1.y - (k.y0 - b.y0) * dv};
      b = k;
      uv0 = n0;
      uv1 = n1;
    }
    glm::vec3 n{0, 0, 1};
    Vertex bl{{b.x0, b.y0, 0}, n, {uv0.x, uv1.y}, c}, tl{{b.x0, b.y1, 0}, n, {uv0.x, uv0.y}, c},
        tr{{b.x1, b.y1, 0}, n, {uv1.x, uv0.y}, c}, br{{b.x1, b.y0, 0}, n, {uv1.x, uv1.y}, c};
    // Two triangles sharing the diagonal, written out as six vertices because the list has no
    // indices.
    out_.vertices.insert(out_.vertices.end(), {bl, tl, tr, bl, tr, br});
    out_.batches.back().count += 6;
    ++out_.quads;
  }

  void DrawImage(const Image& img, const Rect& r, float scale, float alpha, const Box* clip) {
    glm::vec4 c = img.color * img.tint;
    c.a *= alpha;
    if (img.sprite) {
      // An image with its own texture ends here, before the aspect, slicing and type handling.
      // Width and u shrink together, so a fill of 0.25 shows the left quarter instead of squeezing
      // the picture.
      Use(img.sprite.get(), img.sprite);
      Quad({r.x, r.y, r.x + r.width * Fill(img), r.y + r.height}, {0, 0}, {Fill(img), 1}, c, clip);
      return;
    }
    UseAtlas();
    const UiSprite& s = img.atlasSprite ? *img.atlasSprite : atlas_.white();
    Box b{r.x, r.y, r.x + r.width, r.y + r.height};
    if (img.preserveAspect && s.size.x > 0 && s.size.y > 0) {
      // The smaller ratio fits the whole sprite: 64 x 64 in 200 x 100 gives k = 1.5625, so a 100 x
      // 100 box centred from x 50 to 150.
      float k = std::min(r.width / s.size.x, r.height / s.size.y);
      float w = s.size.x * k, h = s.size.y * k;
      b = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, r.x + (r.width + w) / 2,
           r.y + (r.height + h) / 2};
    }
    if (img.type == Image::Type::Sliced && img.atlasSprite && s.border != glm::vec4(0.0f)) {
      DrawSliced(s, b, img.borderScale * scale, c, clip);
      return;
    }
    glm::vec2 uv0 = s.uv0, uv1 = s.uv1;
    if (img.type == Image::Type::Filled) {
      float f = Fill(img);
      b.x1 = b.x0 + (b.x1 - b.x0) * f;
      uv1.x = uv0.x + (uv1.x - uv0.x) * f;
    }
    Quad(b, uv0, uv1, c, clip);
  }

  void DrawText(const Text& t, const Rect& r, float scale, float alpha, const Box* clip) {
    // An empty text is still laid out when it has a caret to show.
    if (t.text.empty() && t.caret < 0) return;
    UiTextLayout l = LayoutText(t, r, scale);
    if (!l.font) return;
    UseAtlas();
    glm::vec4 c = t.color * t.tint;
    c.a *= alpha;
    // One pass over all glyphs, shifted and in one colour. The shadow, outline and text passes
    // follow in this order because later quads cover earlier ones.
    auto glyphs = [&](glm::vec2 off, glm::vec4 col) {
      for (const UiPlacedGlyph& g : l.glyphs)
        Quad({g.topLeft.x + off.x, g.topLeft.y - g.size.y + off.y, g.topLeft.x + g.size.x + off.x,
              g.topLeft.y + off.y},
             g.glyph->uv0, g.glyph->uv1, col, clip);
    };
    if (t.shadowOffset != glm::vec2(0.0f)) {
      glm::vec4 sc = t.shadowColor;
      sc.a *= alpha * t.color.a;
      glyphs(t.shadowOffset * scale, sc);
    }
    if (t.outlineWidth > 0.0f) {
      glm::vec4 oc = t.outlineColor;
      oc.a *= alpha * t.color.a;
      // The outline is eight shifted copies, at least one pixel out; 0.7 keeps the diagonal ones
      // at about the same distance as the straight ones.
      float w = std::max(1.0f, t.outlineWidth * scale);
      static const glm::vec2 dirs[] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                       {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
      for (glm::vec2 d : dirs) glyphs(d * w, oc);
    }
    glyphs({0, 0}, c);
    if (l.hasCaret) {
      const UiSprite& w = atlas_.white();
      float cw = std::max(2.0f, 3.0f * scale);
      // Leaves 12% of the line height free at both ends: a 50-pixel line gets a caret 38 pixels
      // high.
      float top = l.caretTop.y - l.lineHeight * 0.12f, bottom = l.caretTop.y - l.lineHeight * 0.88f;
      Quad({l.caretTop.x - cw / 2, bottom, l.caretTop.x + cw / 2, top}, w.uv0, w.uv1, c, clip);
    }
  }

 private:
  static float Fill(const Image& img) { return std::clamp(img.fillAmount, 0.0f, 1.0f); }

  void DrawSliced(const UiSprite& s, Box b, float k, const glm::vec4& c, const Box* clip) {
    // Borders on screen, shrunk together when the box is smaller than they are.
    float l = s.border.x * k, bo = s.border.y * k, rr = s.border.z * k, t = s.border.w * k;
    float w = b.x1 - b.x0, h = b.y1 - b.y0;
    // Two 20-pixel borders in a box 30 wide get f = 0.75 and become 15 each. The middle column is
    // then empty, and Quad drops it.
    if (l + rr > w && l + rr > 0) {
      float f = w / (l + rr);
      l *= f;
      rr *= f;
    }
    if (t + bo > h && t + bo > 0) {
      float f = h / (t + bo);
      t *= f;
      bo *= f;
    }
    float px = 1.0f / UiAtlas::kSize;
    // The screen and uv cuts run in parallel. Shrinking affects the screen side only, so corners
    // still show their whole source area, scaled down.
    float xs[4] = {b.x0, b.x0 + l, b.x1 - rr, b.x1};
    float ys[4] = {b.y1, b.y1 - t, b.y0 + bo, b.y0};  // top to bottom
    float us[4] = {s.uv0.x, s.uv0.x + s.border.x * px, s.uv1.x - s.border.z * px, s.uv1.x};
    float vs[4] = {s.uv0.y, s.uv0.y + s.border.w * px, s.uv1.y - s.border.y * px, s.uv1.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Quad({xs[i], ys[j + 1], xs[i + 1], ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, clip);
  }

  UiDrawList& out_;
  UiAtlas& atlas_;
};

void Visit(Emitter& e, GameObject* o, Rect parent, float scale, float alpha, const Box* clip) {
  if (!o->activeInHierarchy()) return;
  Rect r = parent;
  auto* rt = o->GetComponent<RectTransform>();
  GameObject* p = o->parent();
  // A canvas starts afresh with the full screen and its own scale, but the alpha and clip box
  // handed down still apply.
  if (Canvas* c = o->GetComponent<Canvas>()) {
    r = {0, 0, float(Screen::width()), float(Screen::height())};
    scale = c->scaleFactor();
  } else if (rt && p && p->GetComponent<RectTransform>()) {
    // localRect works in canvas units, so the pixels are divided by the scale and the result
    // multiplied back: at scale 2, a parent 1920 wide goes in as 960.
    Rect local = rt->localRect(
        {parent.x / scale, parent.y / scale, parent.width / scale, parent.height / scale});
    r = {local.x * scale, local.y * scale, local.width * scale, local.height * scale};
  }
  if (auto* g = o->GetComponent<CanvasGroup>()) alpha *= g->alpha;
  // Group alphas multiply down the tree, and this skips the whole subtree once nothing of it would
  // be visible.
  if (alpha <= 0.003f) return;
  if (rt) {
    // Marks where this element's own vertices begin, for the turn and scale below.
    const std::size_t first = e.size();
    for (const auto& comp : o->components()) {
      if (!comp->enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(comp.get()))
        e.DrawImage(*img, r, scale, alpha, clip);
      else if (auto* txt = dynamic_cast<Text*>(comp.get()))
        e.DrawText(*txt, r, scale, alpha, clip);
    }
    // The element's own turn and scale, about its pivot (confetti spins, a
    // hint pulses); its children keep theirs.
    const Transform& t = o->transform();
    if (t.localRotation() != glm::quat(1, 0, 0, 0) || t.localScale() != glm::vec3(1.0f)) {
      const glm::vec2 pivot{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height};
      const glm::mat3 m = glm::mat3_cast(t.localRotation());
      // The x and y part of the rotation, column by column as glm stores it. The point is scaled
      // first and turned second, both relative to the pivot.
      const glm::mat2 turn{m[0][0], m[0][1], m[1][0], m[1][1]};
      const glm::vec2 s{t.localScale().x, t.localScale().y};
      e.MoveSince(first, [&](glm::vec2 p) { return pivot + turn * (s * (p - pivot)); });
    }
  }
  Box inner;
  // The box is set after the element's own drawing, so it limits only the children. It is cut to
  // the outer box, and if the two do not overlap it comes out inverted and Quad drops what falls
  // in it. It lives in this call's frame, which outlasts the recursion below.
  if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->clipContent && sr->enabled()) {
    inner = {r.x, r.y, r.x + r.width, r.y + r.height};
    if (clip)
      inner = {std::max(inner.x0, clip->x0), std::max(inner.y0, clip->y0),
               std::min(inner.x1, clip->x1), std::min(inner.y1, clip->y1)};
    clip = &inner;
  }
  for (GameObject* ch : o->children()) Visit(e, ch, r, scale, alpha, clip);
}
}  // namespace

namespace UiBatcher {
void Build(UiDrawList& out) {
  out.Clear();
  Emitter e(out);
  Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
  // Has to come before the walk, which reads the rectangles that the layouts set.
  UI::ApplyAllLayouts();
  for (Canvas* c : EventSystem::RootCanvases())
    Visit(e, c->gameObject(), screen, c->scaleFactor(), 1.0f, nullptr);
  // A batch is opened before its quads are tested, so one whose quads were all clipped or
  // transparent is left with no vertices.
  std::erase_if(out.batches, [](const UiDrawBatch& b) { return b.count == 0; });
}
}  // namespace UiBatcher
