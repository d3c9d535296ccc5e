/*
 * Keeps the window's size, dpi and full-screen flag as process-wide values, which read 1280x720,
 * 96 dpi and windowed until Set replaces all four.
 */
#include "platform/app/Screen.h"

namespace {
int gWidth = 1280, gHeight = 720;
float gDpi = 96.0f;
bool gFull = false;
}  // namespace

namespace Screen {
int width() { return gWidth; }
int height() { return gHeight; }
float dpi() { return gDpi; }
bool fullScreen() { return gFull; }
void Set(int w, int h, float dpi, bool full) {
  gWidth = w;
  gHeight = h;
  gDpi = dpi;
  gFull = full;
}
}  // namespace Screen
