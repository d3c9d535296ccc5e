/*
 * Finds an image's atlas sprite by name; an empty name clears it successfully.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiAtlas.h"

bool Image::SetSprite(const std::string& name) {
  atlasSprite = name.empty() ? nullptr : UiAtlas::Shared().Find(name);
  return name.empty() || atlasSprite != nullptr;
}
