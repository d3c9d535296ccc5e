// Sections: palettes | crowd and board pictures | goals | one stadium.
#include "scenes/Stadium.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "match/Bande.h"
#include "match/FlagWave.h"
#include "match/Goal.h"
#include "match/Location.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/World.h"
#include "platform/util/MathUtil.h"
#include "scenes/PitchPicture.h"
#include "scenes/StandCrowd.h"

namespace Stadium {
namespace {

// ---- palettes ---------------------------------------------------------------
struct Look {
  glm::vec3 stand, trim, seatA, seatB;
  bool roof;
  int tiers;
};

Look LookOf(int no) {
  static const Look looks[] = {
      {{0.55f, 0.55f, 0.58f},
       {0.2f, 0.2f, 0.25f},
       {0.8f, 0.1f, 0.1f},
       {0.95f, 0.95f, 0.95f},
       false,
       1},
      {{0.45f, 0.47f, 0.52f}, {0.1f, 0.2f, 0.5f}, {0.1f, 0.3f, 0.8f}, {0.9f, 0.9f, 0.2f}, true, 2},
      {{0.60f, 0.52f, 0.45f},
       {0.45f, 0.1f, 0.1f},
       {0.75f, 0.05f, 0.1f},
       {0.15f, 0.15f, 0.15f},
       true,
       2},
      {{0.50f, 0.50f, 0.50f},
       {0.05f, 0.35f, 0.15f},
       {0.1f, 0.55f, 0.25f},
       {0.95f, 0.95f, 0.95f},
       false,
       2},
      {{0.40f, 0.42f, 0.48f},
       {0.6f, 0.4f, 0.05f},
       {0.95f, 0.65f, 0.1f},
       {0.1f, 0.1f, 0.4f},
       true,
       3},
      {{0.62f, 0.60f, 0.55f},
       {0.3f, 0.05f, 0.35f},
       {0.55f, 0.15f, 0.6f},
       {0.95f, 0.95f, 0.95f},
       true,
       3},
      {{0.48f, 0.50f, 0.55f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}, {0.9f, 0.85f, 0.1f}, true, 2},
      {{0.57f, 0.55f, 0.52f},
       {0.05f, 0.3f, 0.5f},
       {0.3f, 0.7f, 0.95f},
       {0.95f, 0.95f, 0.95f},
       false,
       1},
      {{0.44f, 0.46f, 0.50f},
       {0.5f, 0.1f, 0.05f},
       {0.9f, 0.35f, 0.05f},
       {0.1f, 0.1f, 0.1f},
       true,
       3},
      {{0.52f, 0.56f, 0.52f}, {0.1f, 0.4f, 0.3f}, {0.1f, 0.6f, 0.5f}, {0.9f, 0.9f, 0.9f}, true, 2},
      {{0.35f, 0.36f, 0.40f},
       {0.2f, 0.2f, 0.3f},
       {0.3f, 0.3f, 0.35f},
       {0.5f, 0.5f, 0.55f},
       false,
       1},
  };
  return looks[no % 11];
}

struct Rng {
  std::uint32_t s;
  float operator()() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
  }
};

// ---- crowd and board pictures -------------------------------------------------
// Rows of seats, 16 pixels a row, a share `density` taken by fans mostly in
// the home colours. The draws do not depend on the share, so fuller stands
// keep the fans of emptier ones in their seats.
void PaintCrowd(Texture& t, const Look& look, int no, float density) {
  Rng rng{static_cast<std::uint32_t>(no * 31 + 7)};
  glm::vec3 seat = look.seatB * 0.6f;
  t.Fill(Texture::FromColor(glm::vec4(seat, 1)));
  for (int row = 0; row < 8; ++row) {
    int y0 = row * 16;
    t.FillRect(0, y0 + 14, 256, 2, {35, 35, 40, 255});
    for (int x = 2; x < 254; x += 6) {
      bool empty = rng() > density;
      float r = rng();
      glm::vec3 shirt = r < 0.5f   ? look.seatA
                        : r < 0.7f ? look.seatB
                                   : glm::vec3(rng(), rng(), rng());
      shirt *= 0.75f + 0.25f * rng();
      glm::vec3 skin =
          glm::mix(glm::vec3(0.95f, 0.8f, 0.65f), glm::vec3(0.4f, 0.26f, 0.17f), rng());
      int jx = x + static_cast<int>(rng() * 2);
      if (empty) continue;
      t.FillRect(jx, y0 + 7, 5, 7, Texture::FromColor(glm::vec4(shirt, 1)));
      t.FillCircle(jx + 2.5f, y0 + 5.0f, 2.2f, Texture::FromColor(glm::vec4(skin, 1)));
    }
  }
}

TexturePtr CrowdTexture(const Look& look, int no, float density) {
  // Painted only if the stands are drawn at this density.
  return Texture::Lazy(256, 128,
                       [look, no, density](Texture& t) { PaintCrowd(t, look, no, density); });
}

TexturePtr BoardTexture(int no) {
  // Two halves that scroll past each other: bold blocks and stripes in sponsor colours.
  auto tex = std::make_shared<Texture>(1024, 32);
  Rng rng{static_cast<std::uint32_t>(no * 131 + 3)};
  int x = 0;
  while (x < 1024) {
    int w = 40 + static_cast<int>(rng() * 40);
    glm::vec3 bg{rng(), rng(), rng()};
    glm::vec3 fg = glm::vec3(1) - bg;
    tex->FillRect(x, 0, w, 32, Texture::FromColor(glm::vec4(bg, 1)));
    int kind = static_cast<int>(rng() * 3);
    glm::u8vec4 f = Texture::FromColor(glm::vec4(fg, 1));
    if (kind == 0) {
      for (int k = 0; k < 4; ++k) tex->FillRect(x + 6 + k * (w - 12) / 4, 8, (w - 12) / 6, 16, f);
    } else if (kind == 1) {
      tex->FillCircle(x + w / 2.0f, 16, 10, f);
    } else {
      tex->FillRect(x + 6, 12, w - 12, 8, f);
    }
    x += w;
  }
  tex->MarkChanged();
  return tex;
}

TexturePtr NetTexture() {
  static TexturePtr tex = [] {
    auto t = std::make_shared<Texture>(64, 64, glm::u8vec4(255, 255, 255, 0));
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 64; k += 8) {
        t->SetPixel(i, k, {250, 250, 250, 220});
        t->SetPixel(k, i, {250, 250, 250, 220});
      }
    t->MarkChanged();
    return t;
  }();
  return tex;
}

MeshRenderer* AddBox(GameObject* parent, const char* name, glm::vec3 pos, glm::vec3 size,
                     glm::vec3 color, glm::vec3 eulerDeg = glm::vec3(0)) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().setLocalPosition(pos);
  go->transform().setLocalRotation(Quat::Euler(eulerDeg));
  auto* r = go->AddComponent<MeshRenderer>();
  static std::map<std::tuple<float, float, float>, MeshPtr> boxes;
  auto& mesh = boxes[{size.x, size.y, size.z}];
  if (!mesh) mesh = std::make_shared<Mesh>(MeshFactory::Box(size));
  r->mesh = mesh;
  r->material = std::make_shared<Material>();
  r->material->color = glm::vec4(color, 1);
  return r;
}

// ---- goals -------------------------------------------------------------------
void BuildGoal(GameObject* parent, float side) {
  // side -1: the goal at x = -45. The mouth is |z| <= 3.75 and 3 high: posts
  // and bar stand just outside it. 2.3 deep.
  GameObject* goal = GameObject::Create(side < 0 ? "Goal1" : "Goal2", parent);
  goal->transform().setLocalPosition({45.0f * side, 0, 0});
  const glm::vec3 white{0.95f, 0.95f, 0.95f};
  const float r = 0.12f, depth = 2.3f, top = 3.0f + r, zPost = 3.75f + r;
  // The frame throws a shadow at the highest shadow detail.
  auto frame = [](MeshRenderer* m) {
    m->castShadows = true;
    m->sceneryShadow = true;
    return m;
  };
  auto solid = [](MeshRenderer* m, glm::vec3 size, float bounce, float friction) {
    auto* c = m->gameObject()->AddComponent<BoxCollider>();
    c->setSize(size);
    c->setBounciness(bounce);
    c->setFriction(friction);
  };
  for (float z : {-zPost, zPost}) {
    solid(frame(AddBox(goal, "Pole", {side * r, top / 2, z}, {2 * r, top, 2 * r}, white)),
          {2 * r, top, 2 * r}, 0.4f, 0.3f);
    frame(AddBox(goal, "PoleBack", {side * depth, 1.5f, z}, {0.08f, 3.0f, 0.08f},
                 {0.7f, 0.7f, 0.7f}));
    frame(AddBox(goal, "PoleTop", {side * depth / 2, 3.0f, z}, {depth, 0.08f, 0.08f},
                 {0.7f, 0.7f, 0.7f}));
  }
  const glm::vec3 bar{2 * r, 2 * r, 2 * zPost + 2 * r};
  solid(frame(AddBox(goal, "Pole", {side * r, top, 0}, bar, white)), bar, 0.4f, 0.3f);
  // Nets soak the ball up: no bounce, much friction.
  auto net = [&](const char* name, glm::vec3 pos, glm::vec3 size, glm::vec2 rep) {
    MeshRenderer* m = AddBox(goal, name, pos, size, white);
    m->material->texture = NetTexture();
    m->material->textureScale = rep;
    m->material->transparent = true;
    m->material->unlit = true;
    solid(m, glm::max(size, glm::vec3(0.1f)), 0.0f, 1.0f);
    return m->gameObject();
  };
  auto* shake = goal->AddComponent<Goal>();
  shake->netBack1 = net("NetBack", {side * depth, 1.5f, 0}, {0.02f, 3.0f, 7.5f}, {7.5f, 3.0f});
  shake->netTop1 = net("NetTop", {side * depth / 2, 3.0f, 0}, {depth, 0.02f, 7.5f}, {2.3f, 7.5f});
  shake->netSide1 =
      net("Net", {side * depth / 2, 1.5f, -3.75f}, {depth, 3.0f, 0.02f}, {2.3f, 3.0f});
  shake->netSide2 = net("Net", {side * depth / 2, 1.5f, 3.75f}, {depth, 3.0f, 0.02f}, {2.3f, 3.0f});
}

// The pictures depend only on the stadium number: made once per run, so
// reloading the match scene does not paint them again.
std::map<int, TexturePtr> pitchTextures, boardTextures;
std::map<std::pair<int, float>, TexturePtr> crowdTextures;
template <class Make>
TexturePtr Cached(std::map<int, TexturePtr>& cache, int no, Make make) {
  TexturePtr& t = cache[no];
  if (!t) t = make();
  return t;
}
}  // namespace

// ---- one stadium -----------------------------------------------------------------
GameObject* Build(int no, GameObject* parent) {
  Look look = LookOf(no);
  GameObject* st = GameObject::Create("Stadium" + std::to_string(no), parent);
  st->AddComponent<Location>()->no = no;

  // The pitch picture first: the match cuts it into tiles.
  GameObject* field = GameObject::Create("Field", st);
  field->transform().setLocalRotation(Quat::Euler(90, 0, 0));
  auto* sprite = field->AddComponent<SpriteRenderer>();
  sprite->texture = Cached(pitchTextures, no, [&] { return PitchPicture::Make(no); });
  sprite->size = {PitchPicture::kWidth, PitchPicture::kDepth};
  sprite->sortingOrder = -10;

  // A dark apron around the picture, so no gap shows at the edges.
  AddBox(st, "Apron", {0, -0.06f, 0}, {170, 0.1f, 130}, {0.16f, 0.36f, 0.16f});

  auto* crowd = st->AddComponent<StandCrowd>();
  crowd->paint = [look, no](float density) {
    TexturePtr& t = crowdTextures[{no, density}];
    if (!t) t = CrowdTexture(look, no, density);
    return t;
  };
  auto stand = [&](glm::vec3 pos, float length, float yaw) {
    GameObject* s = GameObject::Create("Stand", st);
    s->transform().setLocalPosition(pos);
    s->transform().setLocalRotation(Quat::Euler(0, yaw, 0));
    for (int tier = 0; tier < look.tiers; ++tier) {
      float rise = 5.0f + tier * 6.5f, back = 4.0f + tier * 10.0f;
      MeshRenderer* seats =
          AddBox(s, "Crowd", {0, rise, back}, {length, 0.4f, 12.0f}, glm::vec3(1), {-32, 0, 0});
      seats->material->texture = crowd->paint(QualitySettings::current().crowdDensity);
      crowd->materials.push_back(seats->material);
      seats->material->textureScale = {length / 12.0f, 1.5f};
      AddBox(s, "StandBase", {0, rise / 2 - 1.0f, back + 3.0f}, {length, rise, 8.0f}, look.stand);
      AddBox(s, "Trim", {0, 1.0f + tier * 6.5f, back - 5.0f}, {length, 0.6f, 0.3f}, look.trim);
    }
    float top = 5.0f + look.tiers * 6.5f + 3.0f;
    AddBox(s, "BackWall", {0, top / 2, 10.0f + look.tiers * 10.0f}, {length, top, 1.0f},
           look.stand * 0.8f);
    if (look.roof)
      AddBox(s, "Roof", {0, top + 2.0f, 4.0f + look.tiers * 6.0f},
             {length + 4, 0.5f, 12.0f + look.tiers * 6.0f}, look.trim, {8, 0, 0});
  };
  // No stand on the camera's side: it would stand between the camera and the play.
  stand({0, 0, 31}, 120, 0);
  stand({56, 0, 0}, 72, 90);
  stand({-56, 0, 0}, 72, -90);

  // Advertising boards along the touch lines and behind the goals.
  TexturePtr boards = Cached(boardTextures, no, [&] { return BoardTexture(no); });
  auto board = [&](glm::vec3 pos, float length, float yaw, const char* name) {
    MeshRenderer* b = AddBox(st, name, pos, {length, 1.0f, 0.15f}, glm::vec3(1), {0, yaw, 0});
    b->material->texture = boards;
    b->material->textureScale = {0.5f, 1.0f};
    b->material->emission = 0.4f;
    b->gameObject()->AddComponent<Bande>();
  };
  board({0, 0.5f, 27.5f}, 90, 180, "Bande");
  board({0, 0.5f, -27.5f}, 90, 0, "Bande");
  board({49, 0.5f, 14}, 20, 90, "Bande");
  board({49, 0.5f, -14}, 20, 90, "Bande");
  board({-49, 0.5f, 14}, 20, -90, "Bande");
  board({-49, 0.5f, -14}, 20, -90, "Bande");

  BuildGoal(st, -1.0f);
  BuildGoal(st, 1.0f);

  // Corner flags and the stadium's flags on the roof line.
  for (float sx : {-45.0f, 45.0f})
    for (float sz : {-25.0f, 25.0f}) {
      AddBox(st, "CornerPost", {sx, 0.8f, sz}, {0.06f, 1.6f, 0.06f}, {0.9f, 0.9f, 0.9f});
      AddBox(st, "CornerFlag", {sx, 1.45f, sz + 0.2f}, {0.02f, 0.3f, 0.4f}, look.seatA);
    }
  // Flags along the far stand's roof line, swaying out of step.
  {
    int i = 0;
    for (float x = -50.0f; x <= 50.0f; x += 12.5f, ++i) {
      float top = 5.0f + look.tiers * 6.5f + 3.0f;
      AddBox(st, "FlagPole", {x, top + 2.0f, 40.0f + look.tiers * 10.0f}, {0.12f, 4.0f, 0.12f},
             {0.8f, 0.8f, 0.8f});
      MeshRenderer* cloth = AddBox(st, "Flag", {x + 0.8f, top + 3.4f, 40.0f + look.tiers * 10.0f},
                                   {1.6f, 1.0f, 0.03f}, i % 2 ? look.seatA : look.seatB);
      cloth->gameObject()->AddComponent<FlagWave>()->startAngle = i * 40.0f;
    }
  }
  // Floodlight masts at the corners.
  for (float sx : {-62.0f, 62.0f})
    for (float sz : {-42.0f, 42.0f}) {
      AddBox(st, "Mast", {sx, 16, sz}, {0.8f, 32, 0.8f}, {0.5f, 0.5f, 0.55f});
      MeshRenderer* lamp = AddBox(st, "Lamps", {sx, 32, sz}, {5, 3, 0.6f}, {1, 1, 0.9f},
                                  {0, sx * sz > 0 ? 45.0f : -45.0f, 0});
      lamp->material->emission = 1.0f;
    }

  // Where the camera stops: small markers just beyond the pitch's edges.
  auto marker = [&](const char* name, glm::vec3 pos) {
    MeshRenderer* m = AddBox(st, name, pos, {0.5f, 0.05f, 0.5f}, look.stand);
    m->material->transparent = true;
    m->material->color.a = 0.0f;
  };
  // Far enough out that following a ball on any line keeps them out of view:
  // the camera stops only before it would show what lies beyond the stadium.
  marker("maxLeft", {-60, 0, 0});
  marker("maxRight", {60, 0, 0});
  marker("maxBottom", {0, 0, -40});
  marker("maxTop", {0, 0, 62});
  return st;
}

GameObject* BuildLocations(World& world) {
  GameObject* locations = world.CreateObject("Locations");
  for (int no = 0; no <= 10; ++no) Build(no, locations);
  return locations;
}

GameObject* BuildLight(World& world) {
  GameObject* go = world.CreateObject("Light");
  // High on the camera's side, a little from the left: faces read well.
  go->transform().setRotation(Quat::LookRotation(glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f))));
  auto* l = go->AddComponent<Light>();
  l->color = {1.0f, 0.97f, 0.9f};
  l->intensity = 0.75f;
  l->ambient = {0.5f, 0.52f, 0.56f};
  return go;
}
}  // namespace Stadium
