/*
 * Combines the development switches of the build settings with two command-line values. Those
 * values live outside the service, so an instance created after ApplyCommandLine picks them up in
 * Initialize, while an existing one is updated in place.
 */
#include "engine/GameEngineDebugSupport.h"

#include "engine/GameEngineBuildSettings.h"
#include "platform/app/CommandLine.h"

namespace {
bool gCommandLineDebugAnalytics = false;
bool gEditorMode = false;
}  // namespace

void GameEngineDebugSupport::ApplyCommandLine(const GlobalOptions& options) {
  gCommandLineDebugAnalytics = options.debugAnalytics;
  gEditorMode = options.editorMode;
  // Instantiated() is asked first because Instance() would create the service.
  if (Instantiated() && gCommandLineDebugAnalytics) Instance()->debugAnalytics = true;
}

bool GameEngineDebugSupport::inEditor() {
  return gEditorMode;
}

void GameEngineDebugSupport::ResetForTests() {
  GameEngineSingleton<GameEngineDebugSupport>::ResetForTests();
  gCommandLineDebugAnalytics = false;
  gEditorMode = false;
}

void GameEngineDebugSupport::Initialize() {
  GameEngineDebugSettings values;
  if (auto settings = GameEngineBuildSettings::Load()) values = settings->debugSupport;
  // The command line can switch this on but not off.
  debugAnalytics = values.debugAnalytics || gCommandLineDebugAnalytics;
  sendAnalyticsInEditorMode = values.sendAnalyticsInEditorMode;
  limitFPSInEditor = values.limitFPSInEditor;
}
