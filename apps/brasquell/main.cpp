// brasquell: the game, and its tools as subcommands.
#include "apps/brasquell/Play.h"
#include "platform/app/CommandLine.h"

int main(int argc, char** argv) {
  return CommandLine::Run(argc, argv, RunPlay);
}
