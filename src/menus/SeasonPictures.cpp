/*
 * Paints logos, trophies and small symbols on first request and hands out the same texture
 * afterwards. Pictures of teams and competitions share one map keyed by address, while place icons
 * and arrows sit in fixed arrays of their own.
 */
#include "menus/SeasonPictures.h"

#include <cmath>
#include <map>

#include "competitions/records/LogoPainter.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"

namespace {
// Menu sizes: nodes show logos at most about 160 canvas units wide.
constexpr int kLogoSize = 128;
constexpr int kTrophyWidth = 192;

// Held inside a function so that the map is built at first use and not during program start.
std::map<const void*, TexturePtr>& Cache() {
  static std::map<const void*, TexturePtr> cache;
  return cache;
}

// The key is an address, not the content behind it, so a description changed later keeps its old
// picture until Clear. A null result is remembered too and not painted again.
template <class F>
TexturePtr Cached(const void* key, F paint) {
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TexturePtr t = paint();
  cache[key] = t;
  return t;
}
}  // namespace

namespace SeasonPictures {
TexturePtr TeamLogo(const TeamDefinition* team) {
  if (!team) return nullptr;
  return Cached(team, [team] { return LogoPainter::Paint(team->logo, kLogoSize); });
}

TexturePtr SeasonLogo(const SeasonDefinition* season) {
  // The keys here and in Trophy are the addresses of the members, so that a competition's logo and
  // trophy get separate entries.
  if (!season || !season->spriteLogo.present) return nullptr;
  return Cached(&season->spriteLogo,
                [season] { return LogoPainter::Paint(season->spriteLogo, kLogoSize); });
}

TexturePtr Trophy(const SeasonDefinition* season) {
  if (!season) return nullptr;
  return Cached(&season->trophyTexture,
                [season] { return LogoPainter::PaintTrophy(season->trophyTexture, kTrophyWidth); });
}

TexturePtr TrophyIcon(int place) {
  // Guards the array index below: places 1 to 3 become slots 0 to 2.
  if (place < 1 || place > 3) return nullptr;
  static TexturePtr icons[3];
  TexturePtr& t = icons[place - 1];
  if (t) return t;
  static const glm::vec4 kMetals[3] = {
      {1.0f, 0.82f, 0.2f, 1.0f}, {0.8f, 0.82f, 0.86f, 1.0f}, {0.8f, 0.5f, 0.25f, 1.0f}};
  TrophyDescription d;
  d.shape = "cup";
  d.colorMetal = kMetals[place - 1];
  d.colorRibbon = kMetals[place - 1];
  d.handles = 2;
  t = LogoPainter::PaintTrophy(d, 64);
  return t;
}

TexturePtr RankArrow(bool up) {
  static TexturePtr arrows[2];
  TexturePtr& t = arrows[up ? 1 : 0];
  if (t) return t;
  constexpr int kSize = 32;
  // Starts as fully transparent white, so the triangle differs from its surroundings in alpha
  // only.
  t = std::make_shared<Texture>(kSize, kSize, glm::u8vec4{255, 255, 255, 0});
  for (int y = 0; y < kSize; ++y) {
    // Row 0 is the top: an upward arrow widens downwards.
    const float rowFromTip = float(up ? y : kSize - 1 - y) + 0.5f;
    // The half width grows by half a pixel per row. For the upward arrow row 0 gives 0.25 and
    // paints nothing, row 1 gives 0.75 and paints columns 15 and 16, and row 31 gives 15.75 and
    // fills all 32.
    const float half = rowFromTip * 0.5f;
    for (int x = 0; x < kSize; ++x)
      if (std::abs(float(x) + 0.5f - kSize * 0.5f) <= half) t->SetPixel(x, y, {255, 255, 255, 255});
  }
  t->MarkChanged();
  return t;
}

// Textures already handed out stay alive through their shared pointers.
void Clear() {
  Cache().clear();
}
}  // namespace SeasonPictures
