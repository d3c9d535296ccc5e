#pragma once
// The backends of a run in a window: the GL renderer, SDL input and sound,
// the game's sounds prepared for the device, and the window's own events
// (full screen, resizing) connected to the application.
#include <string>

#include "platform/app/Application.h"

class GlRenderer;

namespace WindowApp {
// Null (and why) when no window can be made.
bool MakeBackends(Backends& out, GlRenderer*& gl, std::string* why);
// Full screen (F11, Alt+Enter) and resizing reach the renderer.
void ConnectWindowEvents(Application& app, GlRenderer* gl);
}  // namespace WindowApp
