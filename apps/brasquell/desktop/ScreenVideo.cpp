/*
 * Fills the recording service's static hooks, so that each rendered frame is announced to it and
 * it can fetch the pixels, the video writer and the encoder check when it needs them.
 */
#include "apps/brasquell/desktop/ScreenVideo.h"

#include <cstring>

#include "platform/app/Application.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/video/VideoLibrary.h"
#include "services/GameEngineRecord.h"

namespace ScreenVideo {
void Connect(Application& app, GlRenderer* gl) {
  if (!gl) return;
  // Keeps the plain pointer, so the renderer must outlive its use. Four bytes a pixel: 1280x720
  // gives 3,686,400.
  GameEngineRecord::frameSource = [gl](std::vector<std::uint8_t>& rgba, int& w, int& h) {
    const std::vector<glm::u8vec4> pixels = gl->ReadPixels(&w, &h);
    if (pixels.empty() || w <= 0 || h <= 0) return false;
    rgba.resize(pixels.size() * 4);
    std::memcpy(rgba.data(), pixels.data(), rgba.size());
    return true;
  };
  // The video module (and FFmpeg) loads when the replay menu first asks.
  GameEngineRecord::writerFactory = [] { return VideoLibrary::CreateWriter(); };
  GameEngineRecord::encoderAvailable = [] { return !VideoLibrary::EncoderName().empty(); };
  app.onFrameRendered = [] { GameEngineRecord::FrameRendered(); };
}
}  // namespace ScreenVideo
