#pragma once
// Connects the screen-video service to the window: its frames come from the
// GL renderer after each frame, its files from FFmpeg, and a finished video
// opens in the desktop's player.
class Application;
class GlRenderer;

namespace ScreenVideo {
void Connect(Application& app, GlRenderer* gl);
}  // namespace ScreenVideo
