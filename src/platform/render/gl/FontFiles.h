#pragma once
// Finding font files through fontconfig, for the interface's texts and the
// text of pictures drawn by code.
#include <string>

// Starts fontconfig's set-up (reading its configuration takes several
// milliseconds) on a worker thread, to overlap the making of a window.
void WarmUpFontConfig();
// fontconfig set up once per process (waiting for a warm-up under way); false
// when it cannot be.
bool FontConfigReady();

// The path of a font file matching a fontconfig pattern ("sans-serif:bold"), or "".
std::string FindFontFile(const std::string& pattern);
