#pragma once
// The development switches as the build settings give them.
struct GameEngineDebugSettings {
  bool debugAnalytics = false;             // echo every analytics event to the log
  bool sendAnalyticsInEditorMode = false;  // send events during development runs too
  int limitFPSInEditor = 0;                // > 0: that frame rate, vertical sync off
};
