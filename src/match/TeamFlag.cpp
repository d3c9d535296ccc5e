/*
 * Builds a flag as one mesh, a grid of cloth followed by a box for the pole, and makes the cloth
 * wave. Awake fixes the texture coordinates and triangles once; after that Wave rewrites only
 * positions, normals and bounds, relying on the cloth vertices coming first, row by row. MakeAtlas
 * prepares a picture with two cells that is painted later, and ShowCell points the flag's material
 * at one of them.
 */
#include "match/TeamFlag.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "competitions/records/LogoPainter.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngineMisc.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace {
// Works from the back forwards, since the logo is blended with whatever already lies in the cell.
void PaintFlag(Texture& atlas, int cellX, const TeamDefinition& team) {
  constexpr int w = TeamFlag::kCellWidth, h = TeamFlag::kCellHeight;
  const glm::u8vec4 field = Texture::FromColor(team.logo.colorPrimary);
  const glm::u8vec4 band = Texture::FromColor(team.logo.colorSecondary);
  atlas.FillRect(cellX, 0, w, h, field);
  // Bands in the second colour frame the logo.
  atlas.FillRect(cellX, 0, w, h / 8, band);
  // With a cell height of 256 a band is 32 pixels high, so this one starts at row 224.
  atlas.FillRect(cellX, h - h / 8, w, h / 8, band);
  TexturePtr logo = LogoPainter::Paint(team.logo, 192);
  // Centred by the size the logo really has. A logo of 192 by 192 lands at cellX + 96 and row 32,
  // just between the two bands.
  const int ox = cellX + (w - logo->width()) / 2, oy = (h - logo->height()) / 2;
  for (int y = 0; y < logo->height(); ++y)
    for (int x = 0; x < logo->width(); ++x) {
      const glm::u8vec4 c = logo->GetPixel(x, y);
      if (c.a == 0) continue;
      const float a = c.a / 255.0f;
      const glm::vec4 mixed = glm::mix(glm::vec4(atlas.GetPixel(ox + x, oy + y)), glm::vec4(c), a);
      // The conversion to bytes cuts off the fraction, so adding 0.5 rounds instead: 127.6 becomes
      // 128, not 127.
      atlas.SetPixel(ox + x, oy + y, glm::u8vec4(mixed + 0.5f));
    }
}
}  // namespace

void TeamFlag::Awake() {
  mesh_ = std::make_shared<Mesh>();
  // Nine rows of thirteen vertices, numbers 0 to 116. Only texture coordinates are set here; the
  // positions come from Wave.
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      Vertex v;
      v.uv = {static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows};
      mesh_->vertices.push_back(v);
    }
  const auto at = [](int r, int c) { return static_cast<std::uint32_t>(r * (kColumns + 1) + c); };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // Two triangles share the diagonal of each cell. The first cell gives 0, 13, 1 and 1, 13,
      // 14. Both keep the same winding, which the recalculated normals depend on.
      mesh_->indices.insert(mesh_->indices.end(), {at(r, c), at(r + 1, c), at(r, c + 1)});
      mesh_->indices.insert(mesh_->indices.end(), {at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
    }
  // The pole is part of the same mesh, coloured by the picture's top band, so
  // it fades together with the cloth.
  Mesh pole = MeshFactory::Box({0.12f, poleHeight, 0.12f});
  for (Vertex& v : pole.vertices) v.uv = {0.01f, 0.01f};
  // Appended after the cloth, so that the cloth keeps the vertex numbers Wave computes from row
  // and column.
  mesh_->Append(pole, glm::translate(glm::mat4(1.0f), {-0.06f, 0.15f - poleHeight / 2.0f, 0.0f}));
  mesh_->closed = false;  // a cloth is seen from both sides
  // A picture assigned before waking is kept.
  if (!defaultPicture)
    defaultPicture = Texture::Lazy(96, 64, [](Texture& t) {
      t.Fill({236, 238, 232, 255});
      t.FillRect(0, 0, 96, 8, {32, 122, 56, 255});
      t.FillRect(0, 56, 96, 8, {32, 122, 56, 255});
      t.FillCircle(48.0f, 32.0f, 14.0f, {32, 122, 56, 255});
      t.FillCircle(48.0f, 32.0f, 10.0f, {236, 238, 232, 255});
    });
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
  renderer->mesh = mesh_;
  Material& m = renderer->OwnMaterial();
  m.texture = defaultPicture;
  m.textureOffset = glm::vec2(0.0f);
  m.textureScale = glm::vec2(1.0f);
  m.color = glm::vec4(1.0f);
  // Gives the cloth its shape, normals and bounds before the first Update.
  Wave(0.0f);
}

void TeamFlag::Update() {
  time_ += Time::deltaTime();
  Wave(time_);
}

void TeamFlag::Wave(float t) {
  // A travelling wave that grows from the pole to the free edge, with a little
  // sag, so the cloth looks blown rather than stiff.
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      const float u = static_cast<float>(c) / kColumns, v = static_cast<float>(r) / kRows;
      const float phase = 7.0f * u - waveSpeed * t + 0.6f * v;
      Vertex& vx = mesh_->vertices[r * (kColumns + 1) + c];
      // At the pole u is 0, so sag and swing vanish and the cloth stays attached. At the free edge
      // the sag runs from 0.024 to 0.12 and the swing reaches the full amplitude either way.
      vx.position = {u * width, -v * height - 0.12f * u * u * (0.6f + 0.4f * std::sin(phase)),
                     amplitude * u * std::sin(phase)};
    }
  mesh_->RecalculateNormals();
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

// The painter keeps the bare team pointers until the atlas is first painted, so both definitions
// must live at least that long.
TexturePtr TeamFlag::MakeAtlas(const TeamDefinition* left, const TeamDefinition* right) {
  auto atlas = Texture::Lazy(2 * kCellWidth, kCellHeight, [left, right](Texture& t) {
    if (left) PaintFlag(t, 0, *left);
    if (right) PaintFlag(t, kCellWidth, *right);
  });
  atlas->name = "TeamFlags";
  return atlas;
}

void TeamFlag::ShowCell(const TexturePtr& atlas, int cell) {
  auto* renderer = GetComponent<MeshRenderer>();
  // Before Awake there may be no renderer or material yet; the call then has no effect.
  if (!renderer || !renderer->material) return;
  const glm::vec4 rect{static_cast<float>(cell * kCellWidth), 0.0f, kCellWidth, kCellHeight};
  GameEngineMisc::SpriteFromAtlasToMaterial(atlas, rect, *renderer->material);
}

TexturePtr TeamFlag::picture() const {
  auto* renderer = GetComponent<MeshRenderer>();
  return renderer && renderer->material ? renderer->material->texture : nullptr;
}
