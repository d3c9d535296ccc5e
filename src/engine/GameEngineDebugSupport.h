#pragma once
// Development switches: values from the build settings, plus what the
// command line turns on (--debug-analytics, --editor-mode).
#include "engine/GameEngineDebugSettings.h"
#include "engine/base/GameEngineSingleton.h"

struct GlobalOptions;

class GameEngineDebugSupport : public GameEngineSingleton<GameEngineDebugSupport> {
 public:
  bool debugAnalytics = false;
  bool sendAnalyticsInEditorMode = false;
  int limitFPSInEditor = 0;

  // Called once by the app after parsing the command line; applies to the
  // service now and whenever it is made again.
  static void ApplyCommandLine(const GlobalOptions& options);
  // A development run that counts as "inside the editor" (--editor-mode).
  static bool inEditor();
  static void ResetForTests();

 protected:
  void Initialize() override;
};
