#pragma once
// The commands that need a window, GL, SDL or fonts. The executable parses
// their options (so --help and bad values need no module); the desktop module
// (DesktopLibrary) runs them.
#include <string>
#include <vector>

#include "apps/brasquell/desktop/SkillgameShowcase.h"
#include "platform/app/CommandLine.h"

struct ScreenshotOptions {
  int frames = 1;
  std::string out = "screenshot.png";
  std::string size = "1280x720";
  int stadium = 1;
  float cameraX = 0.0f;
  bool stadiumOnly = false;
  int quality = -1;    // graphics quality level; -1: the stored or automatic one
  std::string mode;    // a game-mode entry's asset name; empty: the demonstration
  std::string menu;    // a layout document of data/ui, shown opened and settled
  std::string season;  // a competition state for the competition menus
  std::string scene;   // an application scene (Splash, Loading, Menu) as the game builds it
  SkillgameShowcase::Stage skillgame;  // with --mode GameModeSkillgame: where the course is
  bool skillgameStage = false;
  std::vector<std::string> kitPreview;  // TEAM KIT [TEAM2 KIT2]: the two kit pictures
  std::string celebration;              // goal or title: the match brought to it
};

struct ReplayOptions {
  double at = 20.0;
  std::string out;
  std::string size = "1280x720";
  std::string camera = "Follow";
  std::string stills;  // a folder for a picture of the replay from each camera
  int threads = 0;
};
