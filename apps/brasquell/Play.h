#pragma once
#include "platform/app/CommandLine.h"

// Starts the game in a window (or says clearly why it cannot).
int RunPlay(const GlobalOptions& options);
