#pragma once
// Builds the figures in code: a body model (bones, low-poly parts, the
// seven ragdoll bodies with joints, kit materials) and the whole figure
// with its four models, markers and animator. About 2.2 units tall.
#include <string>

class GameObject;
class GameEngineAnimatedCharacter;

namespace FigureModel {

// Material slots: player skin, shirt, pants, socks; goalkeeper skin, gloves,
// shirt, pants, socks (so its kit starts at slot 2, as SetColor expects).
GameEngineAnimatedCharacter* BuildBodyModel(GameObject* parent, const std::string& name,
                                            bool goalie, bool woman);

// A complete figure named `name` ("Strallik" for the match's template):
// Stick, Animator, body models "Player", "Goalie", "PlayerGirl", "GoalieGirl",
// "VisualParts" (Shadow1, Shadow2, Control, Arrow, GrasParticleRun), "BodyCollider".
GameObject* BuildFigure(const std::string& name, GameObject* parent = nullptr);

}  // namespace FigureModel
