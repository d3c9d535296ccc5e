#pragma once
// The physical set-up the ball's launch speeds are tuned for: with these a
// shot launched upward at 15 peaks just under the crossbar (a penalty stays
// in), a headed cross arrives between heights 2.7 and 4.5 and a stoppable
// pass stays low. Gravity and air drag also decide how often a keeper gets
// to a shot; both were tuned on seeded demonstration matches.
// Units: pitch units, seconds, mass units.
class World;

namespace MatchPhysics {
inline constexpr float kGravity = 45.5f;  // units/s^2, down
inline constexpr float kBallRadius = 0.375f;
inline constexpr float kBallMass = 0.45f;
inline constexpr float kBallDrag = 0.1f;         // per second, all axes
inline constexpr float kBallAngularDrag = 2.0f;  // brakes a rolling ball (through turf friction)
inline constexpr float kBallBounciness = 0.6f;   // averaged with the turf's
inline constexpr float kTurfBounciness = 0.5f;
inline constexpr float kBallFriction = 0.3f;
inline constexpr float kTurfFriction = 0.4f;
inline constexpr float kBallRollingFriction =
    0.005f;  // small: Bullet's rolling friction also brakes spin on landings

// Solver passes for a fallen figure, most of a step's solver rows: its joints stretch a
// little more on landing than with the world's six, too little to see. The ball keeps
// six: with fewer it never quite comes to rest.
inline constexpr int kRagdollSolverIterations = 3;

// Sets the world's gravity and the ragdolls' solver passes.
void Apply(World& world);
}  // namespace MatchPhysics
