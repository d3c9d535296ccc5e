/*
 * Picks a quality level at start-up and spreads it to the renderer, the shared QualitySettings and
 * the shader detail limits. Stored, automatic and user choices all end in SetQualityLevel, which
 * brings the level into range, applies its preset and raises OnQualityChanged last, so listeners
 * see the finished state. Only SetUserQualityLevel writes the store.
 */
#include "services/GameEngineQuality.h"

#include <algorithm>

#include "engine/GameEngine.h"
#include "engine/GameEngineDevice.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "services/ServiceStore.h"

void GameEngineQuality::Initialize() {
  // Here -1 means that no choice is stored; a rejected value is turned into -1 below and takes the
  // same automatic path.
  int level = ServiceStore::GetInt("GraphicsQuality").value_or(-1);
  if (level != -1 && (level < 0 || level > maxQualityLevel)) {
    Log::Warningf("GameEngineQuality: stored quality level {} is not a level, choosing one", level);
    level = -1;
  }
  if (level == -1)
    AutoChooseQualityLevel();
  else
    SetQualityLevel(level);
}

void GameEngineQuality::RegisterService() {
  GameEngine::RegisterService(GameEngineServiceSlot::GraphicsQuality, "GameEngineQuality",
                              [] { GameEngineQuality::Create(); });
}

void GameEngineQuality::AutoChooseQualityLevel() {
  // The isAndroidTV hook wins over the device description; with neither present the ordinary
  // default applies.
  bool tv = false;
  if (isAndroidTV)
    tv = isAndroidTV();
  else if (GameEngineDevice* device = GameEngineDevice::Instance())
    tv = device->IsAndroidTV();
  SetQualityLevel(tv ? defaultQualityAndroidTV : defaultQualityAndroid);
  Log::Info("GameEngineQuality: default auto quality set to " + std::to_string(level_));
}

void GameEngineQuality::SetQualityLevel(int level) {
  Log::Info("GameEngineQuality: Set Quality Level " + std::to_string(level));
  // The renderer has exactly these presets; anything else would select none.
  if (level < 0 || level > maxQualityLevel) {
    // With the default maximum of 2, a request for 5 becomes 2 and -3 becomes 0. This must happen
    // before level_ is set, because preset() uses it as an index into a table of three.
    int clamped = level < 0 ? 0 : maxQualityLevel;
    Log::Warningf("GameEngineQuality: no quality level {}, using {}", level, clamped);
    level = clamped;
  }
  level_ = level;
  expensive_ = true;
  const RenderPreset& p = preset();
  Application::current().renderer().SetMultisampling(p.msaaSamples);
  // Read by every effect, stand and frame from now on, in this scene and the next.
  QualitySettings& settings = QualitySettings::current();
  settings.particleScale = p.particleScale;
  settings.crowdDensity = p.crowdDensity;
  settings.shadows = p.shadows;
  settings.trilinearFiltering = p.trilinearFiltering;
  ++settings.version;
  globalLOD_ = shaderGlobalMaximumgLOD;
  lightingLOD_ = level == 2   ? shaderLightingMaximumgLOD_High
                 : level == 1 ? shaderLightingMaximumgLOD_Medium
                              : shaderLightingMaximumgLOD_Low;
  OnQualityChanged.Raise();
}

void GameEngineQuality::SetUserQualityLevel(int level) {
  SetQualityLevel(level);
  // Stores level_ rather than the argument, so an out-of-range request is saved as the level
  // really applied.
  ServiceStore::SetInt("GraphicsQuality", level_);
}

std::string GameEngineQuality::GetQualityLevelName() const {
  switch (level_) {
    case 0:
      return "Low";
    case 1:
      return "Medium";
    case 2:
      return "High";
    default:
      return std::to_string(level_);
  }
}

void GameEngineQuality::NextQualityLevel() {
  // Goes 0, 1, 2 and back to 0. The result is not stored, so the next start does not remember it.
  int next = level_ == 0 ? 1 : level_ == 1 ? 2 : 0;
  SetQualityLevel(next);
}

bool GameEngineQuality::lightsEnabled() const {
  switch (level_) {
    case 0:
      return lightsOnLow;
    case 1:
      return lightsOnMedium;
    case 2:
      return lightsOnHigh;
    default:
      return false;
  }
}

int GameEngineQuality::ShaderMaximumLOD(const std::string& shaderName) const {
  // The stricter limit wins: with the default values, Low gives this shader min(200, 0) = 0 while
  // other shaders keep 200.
  if (shaderName == kLightingShader) return std::min(globalLOD_, lightingLOD_);
  return globalLOD_;
}
