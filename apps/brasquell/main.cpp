// brasquell: the game, and its tools as subcommands.
#include <iostream>

#include "apps/brasquell/Play.h"
#include "engine/GameEngine.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Paths.h"

int main(int argc, char** argv) {
  GameEngine::ConnectStorage();  // also for the tools that never start the engine service
  const int rc = CommandLine::Run(argc, argv, RunPlay);
  // A command that says it played or stored something must not exit 0 when the
  // save behind it never reached the disk.
  if (rc != 2 && GameEngine::failedSaves() > 0) {
    std::cerr << "brasquell: could not save the game's data in " << Paths::DataDir().string()
              << " (brasquell.log there, if it could be written, says why)\n";
    return 1;
  }
  return rc;
}
