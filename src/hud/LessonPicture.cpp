// Contents: the name rules; a small painter of anti-aliased shapes given by
// their signed distance; the controller pictures; the key caps; the cache.
#include "hud/LessonPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/TextRasterizer.h"

namespace {
// Compares both sides in lower case. The characters pass through unsigned char because tolower is
// undefined for negative values.
bool Contains(std::string_view name, std::string_view word) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  return std::search(name.begin(), name.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

// --- Painter ---------------------------------------------------------------------

using Shape = std::function<float(glm::vec2)>;  // signed distance, negative inside

float Circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
// A box with rounded corners. `half` includes the rounding, so r must not exceed its smaller side:
// with half {72, 18} and r 16 a core of {56, 2} grows by 16 on each side, and the centre lies at
// -18.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// Finds the nearest point on the segment a..b and measures from there. The two ends must differ,
// or the projection divides by zero.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 ab = b - a;
  const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * h) - r;
}
// Joins two shapes with a rounded seam. Where the distances differ by k or more this is the plain
// minimum; where they are equal it is k / 4 lower, so with k = 46 the seam bulges by up to 11.5.
float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}
// A triangle pointing along `dir` (unit), for the arrow keys: the distance
// to the farthest edge line, exact inside and close enough outside.
float Arrow(glm::vec2 p, glm::vec2 c, glm::vec2 dir, float size) {
  const glm::vec2 side(-dir.y, dir.x);
  // The tip lies `size` ahead of c and the base 0.6 of it behind: with size 7 the tip is 7 ahead
  // and the base corners 4.2 behind, 7 to either side.
  const std::array<glm::vec2, 3> v{c + dir * size, c - dir * size * 0.6f + side * size,
                                   c - dir * size * 0.6f - side * size};
  const glm::vec2 centre = (v[0] + v[1] + v[2]) / 3.0f;
  float d = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 a = v[i], b = v[(i + 1) % 3];
    glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
    if (glm::dot(centre - a, n) > 0.0f) n = -n;  // outward
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}

glm::u8vec4 Rgb(unsigned hex, int alpha = 255) {
  return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8 & 0xff),
          static_cast<uint8_t>(hex & 0xff), static_cast<uint8_t>(alpha)};
}

// The theme's colours, fixed here: the picture is painted once.
const glm::u8vec4 kCard = Rgb(0x12211A), kCardEdge = Rgb(0x2C4A3B), kBody = Rgb(0xD3DCD7),
                  kBodyShade = Rgb(0xAEBBB4), kControl = Rgb(0x24312B),
                  kControlEdge = Rgb(0x4B5C54), kMark = Rgb(0xD3DCD7), kLit = Rgb(0xD4FF2A),
                  kLit2 = Rgb(0xF2C94C), kInk = Rgb(0x06120B), kText = Rgb(0xFFFFFF),
                  kTextDim = Rgb(0xAFC4B8);

// Callers give all positions and sizes in picture units. Out turns them into pixels under the
// current zoom, In turns pixels back, and the shapes are evaluated in picture units. Paint goes on
// at once, so the order of calls decides what covers what.
class Painter {
 public:
  explicit Painter(Texture& t) : t_(t) {}

  // Draws everything after this `zoom` times larger around `centre`.
  void Zoom(glm::vec2 centre, float zoom) {
    zc_ = centre;
    zk_ = zoom;
  }

  // Paints `shape` in `color` over what is there, within the box lo..hi.
  void Fill(const Shape& shape, glm::u8vec4 color, glm::vec2 lo, glm::vec2 hi) {
    // The box only limits which pixels are visited. It has to enclose the shape and its soft edge,
    // or the shape is cut off; parts beyond the texture are clipped.
    lo = Out(lo);
    hi = Out(hi);
    const int x0 = std::max(0, int(lo.x)), y0 = std::max(0, int(lo.y));
    const int x1 = std::min(t_.width(), int(hi.x) + 1), y1 = std::min(t_.height(), int(hi.y) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // The edge is one pixel wide: full cover from half a pixel inside, 0.5 on the outline,
        // nothing from half a pixel outside.
        const float cover = std::clamp(0.5f - At(shape, x, y), 0.0f, 1.0f);
        if (cover > 0.0f) Blend(x, y, color, cover * color.a / 255.0f);
      }
  }
  void Fill(const Shape& shape, glm::u8vec4 color) {
    // In undoes the mapping that the other Fill applies, so the box is the whole texture at any
    // zoom.
    Fill(shape, color, In({0, 0}), In({t_.width(), t_.height()}));
  }
  // A soft halo around a shape, for the lit controls.
  void Glow(const Shape& shape, glm::u8vec4 color, float reach, glm::vec2 lo, glm::vec2 hi) {
    // The box grows while `reach` is still in picture units. Below, `reach` is scaled to pixels to
    // match the distances At returns.
    lo = Out(lo - glm::vec2(reach));
    hi = Out(hi + glm::vec2(reach));
    reach *= zk_;
    const int x0 = std::max(0, int(lo.x)), y0 = std::max(0, int(lo.y));
    const int x1 = std::min(t_.width(), int(hi.x) + 1), y1 = std::min(t_.height(), int(hi.y) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float d = std::max(0.0f, At(shape, x, y));
        // Full strength is 0.55 on and inside the shape. It falls to about 0.2 at half the reach
        // and 0.01 at the full reach, so the halo fades out before the box ends.
        const float a = std::exp(-d * d / (reach * reach * 0.25f)) * 0.55f;
        if (a > 0.004f) Blend(x, y, color, a);
      }
  }
  void Label(const std::string& text, glm::vec2 centre, int height, glm::u8vec4 color,
             int maxWidth = 0) {
    centre = Out(centre);
    // Text height and width limit follow the zoom too: a height of 26 at zoom 1.12 becomes 29
    // pixels.
    DrawText(t_, text, centre.x, centre.y, int(std::lround(height * zk_)), color, true,
             int(maxWidth * zk_));
  }

 private:
  glm::vec2 Out(glm::vec2 q) const { return zc_ + (q - zc_) * zk_; }
  glm::vec2 In(glm::vec2 q) const { return zc_ + (q - zc_) / zk_; }
  // The shape's distance at a pixel's centre, in pixels.
  float At(const Shape& shape, int x, int y) const { return shape(In({x + 0.5f, y + 0.5f})) * zk_; }
  glm::vec2 zc_{0.0f};
  float zk_ = 1.0f;
  // Lays colour c with opacity a over the pixel. Colours are stored without their alpha multiplied
  // in, hence the division by the resulting opacity: half cover on an empty pixel keeps the full
  // colour and stores alpha 128, while 200 at half cover over an opaque 100 gives 150.
  void Blend(int x, int y, glm::u8vec4 c, float a) {
    const glm::u8vec4 d = t_.GetPixel(x, y);
    const float da = d.a / 255.0f, oa = a + da * (1.0f - a);
    // Both layers fully transparent would mean dividing by zero in mix.
    if (oa <= 0.0f) return;
    auto mix = [&](int s, int dst) {
      return static_cast<uint8_t>(std::lround((s * a + dst * da * (1.0f - a)) / oa));
    };
    t_.SetPixel(x, y,
                {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b),
                 static_cast<uint8_t>(std::lround(oa * 255.0f))});
  }
  Texture& t_;
};

// The card every picture sits on, and the legend of the lit colours under it.
void Card(Painter& p) {
  const glm::vec2 c(LessonPicture::kWidth / 2.0f, LessonPicture::kHeight / 2.0f);
  // The margin of 2 leaves room for the soft edge. The inner box is 3 smaller on each side and its
  // corner radius falls by 3 as well, so the rim keeps an even width round the corners.
  const glm::vec2 half = c - glm::vec2(2.0f);
  p.Fill([&](glm::vec2 q) { return Box(q, c, half, 28.0f); }, kCardEdge);
  p.Fill([&](glm::vec2 q) { return Box(q, c, half - glm::vec2(3.0f), 25.0f); }, kCard);
}

void Legend(Painter& p, const std::vector<std::pair<std::string, glm::u8vec4>>& entries) {
  const float y = 48.0f, step = 250.0f;
  const int height = 34;
  // Entries are spread evenly about the middle: one stands at 400, two at 275 and 525.
  float x = LessonPicture::kWidth / 2.0f - step * (float(entries.size()) - 1.0f) / 2.0f;
  for (const auto& [text, color] : entries) {
    // The dot and the word together centred on their place.
    const float w =
        float(std::min(160, TextRasterizer::Current().Render(text, height, true).width));
    // With a word 100 wide the group spans x - 72 to x + 72: the dot's centre is at x - 59 and the
    // word's at x + 22. The width is capped at the same 160 that Label gets.
    const float gap = 44.0f, left = x - (w + gap) / 2.0f;
    const glm::vec2 dot(left + 13.0f, y);
    p.Fill([&](glm::vec2 q) { return Circle(q, dot, 13.0f); }, color, dot - 14.0f, dot + 14.0f);
    p.Label(text, {left + gap + w / 2.0f, y}, height, kText, 160);
    x += step;
  }
}

// The colours here must match those the painters give the controls: kLit for pass and switch,
// kLit2 for shoot and slide. None yields no entries, so Legend draws nothing.
std::vector<std::pair<std::string, glm::u8vec4>> LegendOf(LessonPicture::Controls lit) {
  using C = LessonPicture::Controls;
  switch (lit) {
    case C::Run:
      return {{"RUN", kLit}};
    case C::Offense:
      return {{"PASS", kLit}, {"SHOOT", kLit2}};
    case C::Defense:
      return {{"SWITCH", kLit}, {"SLIDE", kLit2}};
    default:
      return {};
  }
}

// --- Controllers -----------------------------------------------------------------

// Where a controller's parts are, in picture pixels.
struct Pad {
  // Body and positions are in picture units before the zoom of PaintController. The default sizes
  // further down hold for each kind that PadOf does not change.
  Shape body;
  glm::vec2 bodyLo, bodyHi;
  glm::vec2 leftStick, rightStick, dpad, face;
  float stick = 38.0f, button = 21.0f, faceGap = 36.0f;
  bool letters = true;       // A B X Y on the face buttons
  bool touchpad = false;     // a pad between the sticks' tops
  float shoulderY = 108.0f;  // the top of the bumpers
};

// Builds the outline and the places of the controls for one kind. The shapes are returned and
// called after this function has ended, so their lambdas capture by value; a reference to a local
// would dangle.
Pad PadOf(LessonPicture::Controller kind) {
  using K = LessonPicture::Controller;
  Pad pad;
  const float cx = LessonPicture::kWidth / 2.0f;
  auto grips = [cx](glm::vec2 top, glm::vec2 bottom, float r) {
    return [=](glm::vec2 q) {
      // Mirrors the point about the centre line: x = 600 is also tested as x = 200, so one set of
      // coordinates describes both grips and the body stays symmetrical.
      const glm::vec2 m(2.0f * cx - q.x, q.y);  // both grips from one
      return std::min(Capsule(q, top, bottom, r), Capsule(m, top, bottom, r));
    };
  };
  switch (kind) {
    case K::XBOX:
    case K::XBOXONE: {
      // Both kinds share the layout with the left stick above the d-pad; only the outline differs.
      const bool one = kind == K::XBOXONE;
      const glm::vec2 half = one ? glm::vec2(228, 84) : glm::vec2(232, 92);
      const float radius = one ? 84.0f : 74.0f;
      auto grip = grips({cx - 150, 232}, {cx - 186, one ? 352.0f : 362.0f}, one ? 64.0f : 70.0f);
      pad.body = [=](glm::vec2 q) {
        return SmoothUnion(Box(q, {cx, 200}, half, radius), grip(q), 46.0f);
      };
      pad.leftStick = {cx - 134, 180};
      pad.dpad = {cx - 72, 262};
      pad.rightStick = {cx + 72, 262};
      pad.face = {cx + 134, 180};
      break;
    }
    case K::PS: {
      auto grip = grips({cx - 140, 230}, {cx - 178, 376}, 58.0f);
      pad.body = [=](glm::vec2 q) {
        return SmoothUnion(Box(q, {cx, 196}, {224, 80}, 58.0f), grip(q), 40.0f);
      };
      pad.dpad = {cx - 146, 192};
      pad.face = {cx + 146, 192};
      pad.leftStick = {cx - 68, 272};
      pad.rightStick = {cx + 68, 272};
      pad.letters = false;
      pad.touchpad = true;
      break;
    }
    case K::SHIELD: {
      auto grip = grips({cx - 150, 250}, {cx - 166, 340}, 66.0f);
      pad.body = [=](glm::vec2 q) {
        const float top = Box(q, {cx, 190}, {238, 78}, 54.0f);
        const float chin = Circle(q, {cx, 246}, 124.0f);
        return SmoothUnion(SmoothUnion(top, chin, 30.0f), grip(q), 40.0f);
      };
      pad.dpad = {cx - 150, 196};
      pad.face = {cx + 150, 196};
      pad.leftStick = {cx - 66, 282};
      pad.rightStick = {cx + 66, 282};
      break;
    }
    case K::GEN:
    default: {
      auto grip = grips({cx - 160, 250}, {cx - 172, 334}, 62.0f);
      pad.body = [=](glm::vec2 q) {
        return SmoothUnion(Box(q, {cx, 206}, {236, 96}, 48.0f), grip(q), 34.0f);
      };
      pad.dpad = {cx - 142, 200};
      pad.face = {cx + 142, 200};
      pad.leftStick = {cx - 62, 280};
      pad.rightStick = {cx + 62, 280};
      break;
    }
  }
  // A belly under the lower controls, so they sit on the body, not on its edge.
  const float bellyY = std::max(pad.leftStick.y, pad.rightStick.y);
  // The old body moves into `inner`, since the new function replaces the one it calls. The belly
  // follows the lower stick: with sticks at y 282 it is centred at 286 and spans 230 to 342.
  pad.body = [inner = pad.body, cx, bellyY](glm::vec2 q) {
    return SmoothUnion(inner(q), Box(q, {cx, bellyY + 4.0f}, {150, 56}, 44.0f), 30.0f);
  };
  // These bounds have to enclose each outline above, including grips and seams. The lowest grip
  // ends at 376 + 58 = 434 and the widest reaches 256 from the centre; a larger body needs larger
  // bounds.
  pad.bodyLo = {cx - 300, 90};
  pad.bodyHi = {cx + 300, 450};
  return pad;
}

// Paints from back to front: card, bumpers, body, controls, marks. Moving a step changes what
// hides what.
void PaintController(Texture& t, LessonPicture::Controller kind, LessonPicture::Controls lit) {
  using C = LessonPicture::Controls;
  Painter p(t);
  Card(p);
  const Pad pad = PadOf(kind);
  const float cx = LessonPicture::kWidth / 2.0f;
  // Larger, and below the legend.
  p.Zoom({cx, 262.0f}, 1.12f);
  // Bumpers behind the body.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec2 c(cx + side * 150.0f, pad.shoulderY + 8.0f);
    p.Fill(
        [&](glm::vec2 q) {
          return Box(q, c, {72, 18}, 16.0f);
        },
        kBodyShade, c - 80.0f, c + 80.0f);
  }
  // The body: a lighter top over a shaded rim.
  p.Fill(pad.body, kBodyShade, pad.bodyLo, pad.bodyHi);
  // The lighter shape is the body moved up by 7 and shrunk by 5, which leaves about 12 of shade at
  // the bottom and 5 at the sides.
  p.Fill([&](glm::vec2 q) { return pad.body(q + glm::vec2(0, 7)) + 5.0f; }, kBody, pad.bodyLo,
         pad.bodyHi);

  const bool run = lit == C::Run, buttons = lit == C::Offense || lit == C::Defense;
  // Draws one control in three layers: a halo if lit, a rim 3 wider than the shape, then the face.
  // `reach` must cover the shape from its centre c, as it sets the painted box.
  auto control = [&](const Shape& s, glm::vec2 c, float reach, bool on, glm::u8vec4 onColor) {
    const glm::vec2 lo = c - reach, hi = c + reach;
    if (on) p.Glow(s, onColor, 16.0f, lo, hi);
    p.Fill([&](glm::vec2 q) { return s(q) - 3.0f; }, on ? onColor : kControlEdge, lo - 4.0f,
           hi + 4.0f);
    p.Fill(s, on ? onColor : kControl, lo, hi);
  };
  // Sticks: a well and a cap.
  for (int i = 0; i < 2; ++i) {
    const glm::vec2 c = i == 0 ? pad.leftStick : pad.rightStick;
    // Only the left stick lights up, and only for running; the d-pad below lights with it.
    const bool on = i == 0 && run;
    control([&](glm::vec2 q) { return Circle(q, c, pad.stick); }, c, pad.stick + 2, on, kLit);
    // Taking the absolute distance turns the disc into a ring, here 5 wide at 0.62 of the stick's
    // radius.
    p.Fill([&](glm::vec2 q) { return std::abs(Circle(q, c, pad.stick * 0.62f)) - 2.5f; },
           on ? kInk : kControlEdge, c - pad.stick, c + pad.stick);
  }
  // The d-pad: a cross with arrow marks.
  {
    const glm::vec2 c = pad.dpad;
    auto cross = [c](glm::vec2 q) {
      // The minimum of two distances is the union: an upright and a flat bar, each 88 by 30, make
      // the cross.
      return std::min(Box(q, c, {15, 44}, 6.0f), Box(q, c, {44, 15}, 6.0f));
    };
    control(cross, c, 46.0f, run, kLit);
    for (glm::vec2 dir : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(1, 0)}) {
      const glm::vec2 at = c + dir * 30.0f;
      p.Fill([&](glm::vec2 q) { return Arrow(q, at, dir, 7.0f); }, run ? kInk : kControlEdge,
             at - 10.0f, at + 10.0f);
    }
  }
  // Face buttons: bottom passes (and switches), right and left shoot (and slide).
  struct Face {
    glm::vec2 offset;
    const char* letter;
    int role;  // 1 pass, 2 shoot, 0 none
  };
  // Offsets count in steps of faceGap, and y grows downwards, so {0, 1} is the bottom button.
  const Face faces[] = {{{0, 1}, "A", 1}, {{1, 0}, "B", 2}, {{-1, 0}, "X", 2}, {{0, -1}, "Y", 0}};
  for (const Face& f : faces) {
    const glm::vec2 c = pad.face + f.offset * pad.faceGap;
    // Offense and Defense light the same three buttons in the same colours; only the legend's
    // words differ. The top button has role 0 and stays dark.
    const bool on = buttons && f.role != 0;
    const glm::u8vec4 onColor = f.role == 1 ? kLit : kLit2;
    control([&](glm::vec2 q) { return Circle(q, c, pad.button); }, c, pad.button + 2, on, onColor);
    if (pad.letters)
      p.Label(f.letter, c, 26, on ? kInk : kMark);
    else
      p.Fill([&](glm::vec2 q) { return Circle(q, c, 5.0f); }, on ? kInk : kControlEdge, c - 6.0f,
             c + 6.0f);
  }
  // Small middle buttons, and the touch pad where there is one.
  if (pad.touchpad)
    p.Fill(
        [&](glm::vec2 q) {
          return Box(q, {cx, 178}, {70, 42}, 12.0f);
        },
        kBodyShade, {cx - 80, 120}, {cx + 80, 240});
  // With a touch pad the small buttons sit beyond its sides, as it spans 70 either way from the
  // centre; without one they move in to 40.
  const float midY = pad.touchpad ? 134.0f : 182.0f, midX = pad.touchpad ? 108.0f : 40.0f;
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec2 c(cx + side * midX, midY);
    p.Fill([&](glm::vec2 q) { return Box(q, c, {14, 7}, 7.0f); }, kControl, c - 16.0f, c + 16.0f);
  }
  if (!pad.touchpad)
    p.Fill(
        [&](glm::vec2 q) {
          return std::abs(Circle(q, {cx, 130}, 20.0f)) - 3.0f;
        },
        kControlEdge, {cx - 26, 104}, {cx + 26, 156});
  // The legend is laid out without zoom. Under the zoom above, its line at y 48 would land at
  // about 22.
  p.Zoom({0, 0}, 1.0f);
  Legend(p, LegendOf(lit));
}

// --- Key caps --------------------------------------------------------------------

struct Cap {
  // The label selects the drawing in PaintCap: empty means an arrow, a comma or full stop is drawn
  // as a shape, anything else is written.
  std::string label;  // empty: an arrow key
  glm::vec2 centre, half;
  glm::u8vec4 color;
  // Needed only with an empty label, and then a unit vector; a zero vector would collapse the
  // triangle to a point.
  glm::vec2 arrow{0.0f};
};

void PaintCap(Painter& p, const Cap& k) {
  const glm::vec2 lo = k.centre - k.half - 20.0f, hi = k.centre + k.half + 20.0f;
  // There is no separate flag: any colour other than kBody makes the cap lit, with a halo and a
  // side darkened to 0.7 of its colour.
  const bool lit = k.color != kBody;
  if (lit)
    p.Glow([&](glm::vec2 q) { return Box(q, k.centre, k.half, 12.0f); }, k.color, 14.0f, lo, hi);
  // The cap's side below its face.
  const glm::u8vec4 side =
      lit ? glm::u8vec4(k.color.r * 0.7f, k.color.g * 0.7f, k.color.b * 0.7f, 255) : kBodyShade;
  p.Fill([&](glm::vec2 q) { return Box(q, k.centre + glm::vec2(0, 7), k.half, 12.0f); }, side, lo,
         hi);
  // The face is 2 shorter at top and bottom and the side sits 7 lower, so 9 of the side shows
  // beneath the face.
  p.Fill([&](glm::vec2 q) { return Box(q, k.centre, k.half - glm::vec2(0, 2), 12.0f); }, k.color,
         lo, hi);
  if (k.label.empty()) {
    p.Fill([&](glm::vec2 q) { return Arrow(q, k.centre, k.arrow, 15.0f); }, kInk, lo, hi);
  } else if (k.label == "," || k.label == ".") {
    // Drawn, not written: the small bitmap font has no punctuation.
    const glm::vec2 dot = k.centre + glm::vec2(0, 10);
    p.Fill(
        [&](glm::vec2 q) {
          const float d = Circle(q, dot, 7.5f);
          // A comma is the same dot joined with a slanted tail to the lower left.
          return k.label == "." ? d
                                : std::min(d, Capsule(q, dot + glm::vec2(4, 2),
                                                      dot + glm::vec2(-3, 16), 3.0f));
        },
        kInk, lo, hi);
  } else
    p.Label(k.label, k.centre, k.label.size() > 1 ? 36 : 42, kInk, int(k.half.x * 2 - 16));
}

// Collects the caps first and paints them afterwards. None would leave a bare card, but
// KeysPicture returns before it gets here.
void PaintKeys(Texture& t, LessonPicture::Controls lit) {
  using C = LessonPicture::Controls;
  Painter p(t);
  Card(p);
  std::vector<Cap> caps;
  const glm::vec2 key(40, 40);
  const float gap = 92.0f;
  if (lit == C::Run) {
    // W A S D and the cursor keys, the same shape side by side.
    for (int cluster = 0; cluster < 2; ++cluster) {
      const glm::vec2 c(cluster == 0 ? 230.0f : 570.0f, 280.0f);
      const char* const letters[] = {"W", "A", "S", "D"};
      const glm::vec2 dirs[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
      // The three arrays share one order: up, left, down, right. Caps are 80 wide and 92 apart,
      // leaving 12 between them; the upper one is centred at y 234 and the lower row at 326.
      const glm::vec2 at[] = {{0, -gap / 2}, {-gap, gap / 2}, {0, gap / 2}, {gap, gap / 2}};
      for (int i = 0; i < 4; ++i) {
        Cap k{cluster == 0 ? letters[i] : "", c + at[i], key, kLit};
        if (cluster == 1) k.arrow = dirs[i];
        caps.push_back(k);
      }
    }
    p.Label("or", {400, 326}, 30, kTextDim);
  } else if (lit == C::Offense || lit == C::Defense) {
    // Pass (or switch): CTRL or comma; shoot (or slide): ALT or full stop.
    const struct {
      const char* wide;
      const char* narrow;
      float x;
      glm::u8vec4 color;
    } rows[] = {{"CTRL", ",", 210.0f, kLit}, {"ALT", ".", 590.0f, kLit2}};
    for (const auto& r : rows) {
      // Around x = 210 the wide cap covers 40 to 200, the word stands at 234 and the narrow cap
      // covers 278 to 366.
      caps.push_back({r.wide, {r.x - 90.0f, 280.0f}, {80, 44}, r.color});
      caps.push_back({r.narrow, {r.x + 112.0f, 280.0f}, {44, 44}, r.color});
      p.Label("or", {r.x + 24.0f, 280.0f}, 30, kTextDim);
    }
  }
  for (const Cap& k : caps) PaintCap(p, k);
  Legend(p, LegendOf(lit));
}

// Keeps one texture per name for the rest of the run. The name must identify the picture
// completely, because `paint` is ignored once an entry exists. It is copied into the texture's
// callback, which runs later, so it must not refer to the caller's locals.
TexturePtr Cached(const std::string& name, std::function<void(Texture&)> paint) {
  static std::map<std::string, TexturePtr> cache;
  TexturePtr& t = cache[name];
  if (!t) {
    // Painted when first drawn: a headless match never pays for it.
    t = Texture::Lazy(LessonPicture::kWidth, LessonPicture::kHeight, [paint](Texture& tex) {
      // Blend mixes with the pixels already there, so the ground has to be cleared first; outside
      // the card's round corners it stays transparent.
      tex.Fill({0, 0, 0, 0});
      paint(tex);
    });
    t->name = name;
    t->wrap = Texture::Wrap::Clamp;
  }
  return t;
}

const char* ControlsName(LessonPicture::Controls c) {
  // Indexed by the enum's value, so the order must follow Controls. The text becomes part of the
  // cache name.
  static const char* const names[] = {"", "Run", "Offense", "Defense"};
  return names[static_cast<int>(c)];
}
}  // namespace

// The order of the tests decides when several words match: a name with both "XInput" and "Xbox
// One" gives XBOX. An empty or unknown name gives GEN.
LessonPicture::Controller LessonPicture::ControllerForName(std::string_view name) {
  if (Contains(name, "XInput")) return Controller::XBOX;
  if (Contains(name, "Shield")) return Controller::SHIELD;
  if (Contains(name, "Dualshock") || Contains(name, "Playstation")) return Controller::PS;
  if (Contains(name, "Xbox One")) return Controller::XBOXONE;
  return Controller::GEN;
}

const char* LessonPicture::SpriteName(Controller c) {
  // The order must follow the Controller enum, whose value is the index.
  static const char* const names[] = {"controllerSpritePS", "controllerSpriteXBOX",
                                      "controllerSpriteXBOXONE", "controllerSpriteSHIELD",
                                      "controllerSpriteGEN"};
  return names[static_cast<int>(c)];
}

TexturePtr LessonPicture::ControllerPicture(Controller c, Controls lit) {
  // Kind and controls both go into the name, as in "controllerSpritePSOffense", so each
  // combination has its own texture.
  return Cached(std::string(SpriteName(c)) + ControlsName(lit),
                [c, lit](Texture& t) { PaintController(t, c, lit); });
}

TexturePtr LessonPicture::KeysPicture(Controls lit) {
  if (lit == Controls::None) return nullptr;
  // Gives names such as "keysRun", distinct from those of the controllers.
  return Cached(std::string("keys") + ControlsName(lit), [lit](Texture& t) { PaintKeys(t, lit); });
}
