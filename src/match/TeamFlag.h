#pragma once
// A team flag of the intro ceremony: a cloth that waves from its pole and
// shows the team's colours and logo. Until a team is shown it keeps its
// default picture.
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

struct TeamDefinition;

class TeamFlag : public CloneableComponent<TeamFlag> {
 public:
  float width = 3.6f, height = 2.4f;  // the cloth, hanging from the pole's top at the origin
  float poleHeight = 5.6f;            // from the cloth's top down to the turf
  float amplitude = 0.22f;            // how far the free edge swings out
  float waveSpeed = 5.0f;             // radians per second
  TexturePtr defaultPicture;          // the flag without a team

  void Awake() override;
  void Update() override;

  // One atlas with both teams' flags (their colours, the logo in the middle):
  // cell 0 on the left for `left`, cell 1 for `right`; a missing team leaves
  // its cell empty. Painted when first shown, so headless matches never paint.
  static TexturePtr MakeAtlas(const TeamDefinition* left, const TeamDefinition* right);
  // Shows cell 0 or 1 of such an atlas on the cloth.
  void ShowCell(const TexturePtr& atlas, int cell);
  // The picture the cloth shows now.
  TexturePtr picture() const;

  static constexpr int kColumns = 12, kRows = 8;
  static constexpr int kCellWidth = 384, kCellHeight = 256;

 private:
  void Wave(float t);
  MeshPtr mesh_;
  float time_ = 0.0f;
};
