#pragma once
// The kit pictures of the game-settings menu: per side a camera films one
// animated figure (the women's body when the team plays with women) in the
// team's kit into a picture of its own. The stage stands far off the menu's
// view and on layers of its own, so a picture holds nothing else. While this
// component lives it is the menus' KitPreview renderer; the stage is built on
// the first Show and freed by Release.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "menus/KitPreview.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class GameEngineAnimatedCharacter;
class Animator;
struct TeamDefinition;

class KitPreviewScene : public Component, public KitPreviewRenderer {
 public:
  // The picture's size: sharp in the menu's preview frame (2:3, the figure upright).
  int width = 256;
  int height = 384;
  glm::vec4 background{0.11f, 0.14f, 0.2f, 1.0f};
  // Where the stage stands (well beyond every camera's far plane in the menus).
  glm::vec3 stagePosition{5000.0f, 0.0f, 5000.0f};
  // Frames between two drawings of one picture: at 2 the sides take turns, each
  // animating at half the frame rate for half the cost. A new team or kit is
  // drawn on the next frame whatever the turn.
  int redrawInterval = 2;
  // Side 0 draws layer kFirstLayer, side 1 the next.
  static constexpr int kFirstLayer = 24;

  // teamName: the team's nameTeam (or its assetName) in the profile's content.
  void Show(int side, const std::string& teamName, int kit) override;
  TexturePtr Picture(int side) const override;
  void Release() override;

  // What a side shows, for checks; null when nothing is shown there.
  GameEngineAnimatedCharacter* Figure(int side) const;
  Camera* PreviewCamera(int side) const;
  const TeamDefinition* Team(int side) const;
  int Kit(int side) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Side {
    GameObject* root = nullptr;  // camera and figure
    Camera* camera = nullptr;
    RenderTexturePtr target;
    GameEngineAnimatedCharacter* figure = nullptr;
    Animator* animator = nullptr;
    bool woman = false;
    const TeamDefinition* team = nullptr;
    int kit = 0;
    float clock = 0.0f;  // seconds of the current pose
    int move = 0;        // which celebration comes next
    bool fresh = false;  // shown since its last drawing
  };

  void BuildStage();
  void BuildSide(int side);
  void BuildFigure(int side, bool woman);
  void Hide(int side);

  GameObject* stage_ = nullptr;  // light and both sides
  std::array<Side, 2> sides_{};
  unsigned frame_ = 0;
  bool gone_ = false;  // destroyed: a late Show builds nothing
};
