#pragma once
// The size and shape of the window (or of the headless frame).
namespace Screen {
int width();
int height();
float dpi();
bool fullScreen();
// Set by the window backend (or a test).
void Set(int width, int height, float dpi, bool fullScreen);
}  // namespace Screen
