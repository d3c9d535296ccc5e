#pragma once
#include "platform/app/CommandLine.h"

// Starts the game in a window (or says clearly why it cannot).
int RunPlay(const GlobalOptions& options);

// --headless --input-script FILE: the whole game driven by a script of input
// events (exit 2 for a bad script, before anything runs).
int RunScripted(const GlobalOptions& options);
