#pragma once
// The graphics-quality service: one of three levels, chosen automatically on
// the first start or taken from the store ("GraphicsQuality"), applied as the
// renderer's preset and shader detail limits. Listeners hear every change.
#include <functional>
#include <string>

#include "engine/base/GameEngineEvent.h"
#include "engine/base/GameEngineSingleton.h"
#include "platform/render/QualitySettings.h"

class GameEngineQuality : public GameEngineSingleton<GameEngineQuality> {
 public:
  enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

  // Raised after every level change.
  static inline GameEngineEvent OnQualityChanged;

  // Whether the device is a television box; unset, the device description
  // answers. Tests set it.
  static inline std::function<bool()> isAndroidTV;
  // Joins the engine's start-up order in the graphics-quality slot.
  static void RegisterService();

  static constexpr const char* kLightingShader = "Norvellane/Sprites/Lighting";

  int maxQualityLevel = 2;
  int defaultQualityAndroid = 1;
  int defaultQualityAndroidTV = 2;
  int shaderGlobalMaximumgLOD = 200;
  int shaderLightingMaximumgLOD_Low = 0;
  int shaderLightingMaximumgLOD_Medium = 200;
  int shaderLightingMaximumgLOD_High = 200;
  bool lightsOnLow = false;
  bool lightsOnMedium = true;
  bool lightsOnHigh = true;

  void SetQualityLevel(int level);
  // The options menu's choice: applied now and stored for the next start.
  void SetUserQualityLevel(int level);
  int GetQualityLevel() const { return level_; }
  QualityLevel GetQualityLevelEnum() const { return static_cast<QualityLevel>(level_); }
  // "Low", "Medium" or "High".
  std::string GetQualityLevelName() const;
  void NextQualityLevel();
  void AutoChooseQualityLevel();
  bool lightsEnabled() const;

  // What each level changes in the drawing. Multisampling is the setting
  // that is expensive to change (the frame targets are made anew). Medium,
  // the level most players get, keeps the frame within 1/120 s on 15 cores
  // and 1/60 s on 2 with the software rasteriser.
  struct RenderPreset {
    int msaaSamples;
    float particleScale;  // share of particles emitted
    float crowdDensity;   // share of seats taken
    QualitySettings::Shadows shadows;
    bool trilinearFiltering;
  };
  static constexpr RenderPreset kPresets[3] = {
      {0, 0.4f, 0.45f, QualitySettings::Shadows::Blob, false},
      {0, 0.75f, 0.82f, QualitySettings::Shadows::Figures, false},
      {4, 1.0f, 0.95f, QualitySettings::Shadows::FiguresAndFrames, true},
  };
  const RenderPreset& preset() const { return kPresets[level_]; }

  // What the renderer reads: its preset (ordered like the levels), whether the
  // last switch asked for the expensive changes too, and the detail limits.
  int renderPreset() const { return level_; }
  bool expensiveChangesApplied() const { return expensive_; }
  int shaderMaximumLOD() const { return globalLOD_; }
  // The limit of one shader; the global limit for shaders without their own.
  int ShaderMaximumLOD(const std::string& shaderName) const;

 protected:
  void Initialize() override;

 private:
  int level_ = 1;
  bool expensive_ = false;
  int globalLOD_ = 200;
  int lightingLOD_ = 200;
};
