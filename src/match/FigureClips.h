#pragma once
// The figure's animations, authored as keyframes, and the animator
// controller that plays them. Bone rotations are local Euler angles in
// degrees from the rest pose (standing upright, arms down, facing +z);
// the pelvis also has a position track (its rest spot is kPelvisRest).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace FigureClips {

inline constexpr int kIdleStates = 10;
inline const glm::vec3 kPelvisRest{0.0f, 1.05f, 0.0f};
inline constexpr const char* kIdleParameter = "IdleAnimation";
inline constexpr const char* kThrowInReleaseEvent = "throwInReleaseBallEvent";

// Every clip by its state name: "Stand0".."Stand9", "Run", "Walk", "Kick",
// "Header", "ThrowIn", "Tackle", "Stumble", "BodyBlock", "BodyBlockMirror",
// "Slide", "ChearJump", "StandUpFront", "StandUpBack", "Dancing1".."Dancing3".
AnimationClipPtr Clip(const std::string& name);
std::vector<std::string> ClipNames();

// The one controller all figures share (built once).
AnimatorControllerPtr Controller();

}  // namespace FigureClips
