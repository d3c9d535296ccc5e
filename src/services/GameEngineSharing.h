#pragma once
// Shares a picture and a text the way the platform does. On the desktop the
// picture and text go to a folder of the data directory.
#include <string>

#include "platform/render/Texture.h"

class GameEngineSharing {
 public:
  // False where the build or the machine cannot share (the Share buttons hide).
  static bool IsSupported();
  // False, with a log line, when nothing could be shared.
  static bool ShareTexture2D(const std::string& subject, const std::string& text,
                             const Texture& texture);
};
