#pragma once
#include "platform/app/CommandLine.h"

// Starts the game in a window, or with --headless --input-script FILE driven
// by a script of input events; both from the desktop module (or says clearly
// why it cannot).
int RunPlay(const GlobalOptions& options);
