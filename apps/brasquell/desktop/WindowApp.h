#pragma once
// The backends of a run in a window: the GL renderer, SDL input and sound,
// the game's sounds prepared for the device, and the window's own events
// (full screen, resizing) connected to the application.
#include <memory>
#include <string>

#include "apps/brasquell/DesktopCommands.h"
#include "platform/app/Application.h"

class GlRenderer;

namespace WindowApp {
// Before a run that plays the game: the content checked (invalid content would
// break menus and competitions later) and handed to the player's profile, the
// services registered and the engine prepared. 0 to go on, else the exit code,
// with the reason printed.
int PrepareGame(const GlobalOptions& options);
// Null (and why) when no window can be made.
bool MakeBackends(Backends& out, GlRenderer*& gl, std::string* why);
// A renderer drawing w x h pictures unseen (through the offscreen video driver
// when there is no display), with the system font for pictures' texts; null
// and why when GL is missing.
std::unique_ptr<GlRenderer> OffscreenRenderer(int w, int h, std::string* why);
// Full screen (F11, Alt+Enter) and resizing reach the renderer.
void ConnectWindowEvents(Application& app, GlRenderer* gl);
}  // namespace WindowApp
