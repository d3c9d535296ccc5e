/*
 * Hands all crowd materials one shared new picture, but only when the density setting has changed.
 */
#include "scenes/StandCrowd.h"

#include "platform/render/QualitySettings.h"

void StandCrowd::Refresh() {
  float density = QualitySettings::current().crowdDensity;
  if (density == painted_ || !paint) return;
  TexturePtr tex = paint(density);
  for (const MaterialPtr& m : materials)
    if (m) m->texture = tex;
  painted_ = density;
}
