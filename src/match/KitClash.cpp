/*
 * Measures how different two shirts look and uses that to choose team 2's kit and the goalkeepers'
 * shirts. Each colour first goes through Shown, so the comparison works on what is painted, then
 * through a shared Lab transform to a CIEDE2000 distance. If the transform cannot be made, a
 * scaled RGB distance takes its place.
 */
#include "match/KitClash.h"

#include <algorithm>

#include <lcms2.h>

#include "competitions/records/TeamDefinition.h"
#include "match/ChangeCharacterColor.h"
#include "platform/io/Log.h"

namespace {
// sRGB (floats 0-1) to CIE L*a*b* (D50), made once.
cmsHTRANSFORM ToLab() {
  // The static keeps a null result too, so a failure is logged once and not retried.
  static const cmsHTRANSFORM transform = [] {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = srgb && lab ? cmsCreateTransform(srgb, TYPE_RGB_FLT, lab, TYPE_Lab_DBL,
                                                       INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE)
                                  : nullptr;
    // The finished transform no longer needs its profiles, so they are closed whether or not it
    // was made.
    if (srgb) cmsCloseProfile(srgb);
    if (lab) cmsCloseProfile(lab);
    if (!t) Log::Warning("KitClash: no colour transform; shirts compared in plain RGB");
    return t;
  }();
  return transform;
}

cmsCIELab Lab(const glm::vec4& c) {
  const float rgb[3] = {glm::clamp(c.r, 0.0f, 1.0f), glm::clamp(c.g, 0.0f, 1.0f),
                        glm::clamp(c.b, 0.0f, 1.0f)};
  cmsCIELab lab{};
  cmsDoTransform(ToLab(), rgb, &lab, 1);
  return lab;
}

glm::vec4 Shirt(const TeamDefinition& t, int kit) {
  glm::vec4 pants, shirt, socks;
  // A kit that KitColors turns down falls back to the team's kit 0.
  if (!ChangeCharacterColor::KitColors(t, kit, pants, shirt, socks))
    ChangeCharacterColor::KitColors(t, 0, pants, shirt, socks);
  return shirt;
}
}  // namespace

glm::vec4 KitClash::Shown(const glm::vec4& shirt) {
  // As ChangeCharacterColor::SetColor paints a black shirt.
  if (shirt.r == 0.0f && shirt.g == 0.0f && shirt.b == 0.0f) return {0.3f, 0.3f, 0.3f, shirt.a};
  return shirt;
}

float KitClash::Distance(const glm::vec4& a, const glm::vec4& b) {
  const glm::vec4 sa = Shown(a), sb = Shown(b);
  // Times 100 so that kMinDistance still applies: greys 0.3 and 0.5 are 0.346 apart, which gives
  // 34.6 and passes 25.
  if (!ToLab()) return 100.0f * glm::length(glm::vec3(sa) - glm::vec3(sb));
  const cmsCIELab la = Lab(sa), lb = Lab(sb);
  return static_cast<float>(cmsCIE2000DeltaE(&la, &lb, 1.0, 1.0, 1.0));
}

int KitClash::TeamTwoKit(const TeamDefinition& team1, int kit1, const TeamDefinition& team2,
                         int kit2) {
  const glm::vec4 one = Shirt(team1, kit1);
  // A kit2 outside the range skips the distance test and goes straight to the search.
  if (kit2 >= 0 && kit2 < ChangeCharacterColor::kKits &&
      Distance(one, Shirt(team2, kit2)) >= kMinDistance)
    return kit2;
  int best = 0;
  float farthest = -1.0f;
  for (int k = 0; k < ChangeCharacterColor::kKits; ++k) {
    const float d = Distance(one, Shirt(team2, k));
    if (d >= kMinDistance) return k;
    // Strictly greater, so a tie keeps the lower kit: distances 10, 18, 18, 12 return kit 1.
    if (d > farthest) {
      farthest = d;
      best = k;
    }
  }
  return best;
}

glm::vec4 KitClash::GoalkeeperShirt(const glm::vec4& own, const glm::vec4& other, int side) {
  static const glm::vec4 candidates[] = {{0.95f, 0.85f, 0.1f, 1},  {0.1f, 0.75f, 0.25f, 1},
                                         {0.12f, 0.12f, 0.14f, 1}, {1.0f, 0.5f, 0.05f, 1},
                                         {0.55f, 0.2f, 0.75f, 1},  {0.3f, 0.85f, 0.9f, 1}};
  // The two keepers pick from alternate ends of the list so they rarely match.
  float best = -1;
  glm::vec4 pick = candidates[0];
  for (int k = 0; k < 6; ++k) {
    const glm::vec4& c = candidates[side == 0 ? k : 5 - k];
    // The nearer shirt decides: a candidate 60 from one and 8 from the other scores 8.
    float d = std::min(Distance(c, own), Distance(c, other));
    // After a best of 40, a score of 40.8 changes nothing and 41.5 takes over.
    if (d > best + 1.0f) {  // a clear gain only: keep the list order otherwise
      best = d;
      pick = c;
    }
  }
  return pick;
}
