#pragma once
// What the graphics quality level changes in the drawing. The quality service
// fills it in; the renderer, the particle systems and the stadium builder read
// it. The defaults are the middle level, so that a run without the service
// (tests, tools) draws the way most players see the game.
#include <cstdint>

struct QualitySettings {
  enum class Shadows {
    Blob = 0,              // soft discs under figures and ball only
    Figures = 1,           // plus the figures' shadows cast by the main light
    FiguresAndFrames = 2,  // plus the goal frames' shadows
  };

  float particleScale = 0.75f;  // share of particles emitted
  float crowdDensity = 0.82f;   // share of seats taken in the stands
  Shadows shadows = Shadows::Figures;
  float shadowStrength = 0.3f;      // darkening of a cast shadow, 0..1
  bool trilinearFiltering = false;  // smooth blend between mipmap levels
  // Grows with every change, so that readers can notice one cheaply.
  std::uint64_t version = 1;

  static QualitySettings& current() {
    static QualitySettings settings;
    return settings;
  }
};
