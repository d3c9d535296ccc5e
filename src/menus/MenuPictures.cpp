/*
 * Hands out textures whose pixels come from a callback given to Texture::Lazy. Logos share one
 * map, where key prefixes keep a team and a season with the same asset name apart. Medals sit in a
 * static array of their own, which Clear leaves alone; they do not depend on the content.
 */
#include "menus/MenuPictures.h"

#include <map>
#include <string>

#include "competitions/records/LogoPainter.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"

namespace {
constexpr int kLogoSize = 128;      // a team's logo, shown large
constexpr int kSmallLogoSize = 64;  // a competition's, in a list
constexpr int kMedalSize = 48;

std::map<std::string, TexturePtr>& Cache() {
  static std::map<std::string, TexturePtr> cache;
  return cache;
}

// The first request for a key settles description and size; later ones get the stored texture. The
// callback holds copies, since it may run after the caller's logo is gone.
TexturePtr LazyLogo(const std::string& key, const LogoDescription& logo, int size) {
  TexturePtr& t = Cache()[key];
  if (!t)
    t = Texture::Lazy(size, size, [logo, size](Texture& out) {
      // Pixels are replaced as a whole, so a painting of another size is dropped.
      TexturePtr painted = LogoPainter::Paint(logo, size);
      if (painted && painted->width() == out.width() && painted->height() == out.height())
        out.pixels() = painted->pixels();
    });
  return t;
}
}  // namespace

namespace MenuPictures {
TexturePtr TeamLogo(const TeamDefinition& team) {
  if (!team.logo.present) return nullptr;
  return LazyLogo("team:" + team.assetName + "#" + std::to_string(team.no), team.logo, kLogoSize);
}

TexturePtr SeasonLogo(const SeasonDefinition& season) {
  return LazyLogo("season:" + season.assetName, season.spriteLogo, kSmallLogoSize);
}

TexturePtr Medal(int trophy) {
  static const glm::u8vec4 colours[] = {
      {205, 127, 50, 255}, {200, 204, 210, 255}, {242, 201, 76, 255}};
  static TexturePtr medals[3];
  if (trophy < 1 || trophy > 3) return nullptr;
  TexturePtr& m = medals[trophy - 1];
  if (!m) {
    const glm::u8vec4 c = colours[trophy - 1];
    m = Texture::Lazy(kMedalSize, kMedalSize, [c](Texture& t) {
      t.Fill({0, 0, 0, 0});
      // With size 48, r is 24: a disc of radius 23 in 70% colour, then one of 18, leaves a darker
      // rim five pixels wide.
      const float r = kMedalSize * 0.5f;
      t.FillCircle(r, r, r - 1.0f,
                   {static_cast<unsigned char>(c.r * 0.7f), static_cast<unsigned char>(c.g * 0.7f),
                    static_cast<unsigned char>(c.b * 0.7f), 255});
      t.FillCircle(r, r, r - 6.0f, c);
    });
    m->name = "medal" + std::to_string(trophy);
  }
  return m;
}

void Clear() {
  Cache().clear();
}
}  // namespace MenuPictures
