// Draws every figure animation at four moments, three animations a picture
// (figure_poses_N.png in a temporary folder), so that the poses can be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "match/FigureClips.h"
#include "match/FigureModel.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Stick.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/util/MathUtil.h"

namespace {
// Renders the figure clips off screen and saves them as contact sheets, checking only that each
// picture could be written. Every sheet gets its own renderer and Application. Its figures are
// built in a row, each animator is set to one moment of its clip and frozen, and a further step
// draws the picture. Without a display SDL's offscreen driver is used unless a driver is already
// set; if no renderer can be made, the test is skipped with the reason.
std::unique_ptr<GlRenderer> MakeRenderer(std::string* why) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.width = 1600;
  o.height = 900;
  o.visible = false;
  return GlRenderer::Create(o, why);
}
}  // namespace

TEST(FigurePoses, ContactSheets) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "brasquell_figure_poses";
  std::filesystem::create_directories(dir);
  std::vector<std::string> names = FigureClips::ClipNames();
  const float times[] = {0.0f, 0.3f, 0.55f, 0.8f};
  // The last sheet may hold fewer than three clips: seven names would give sheets of 3, 3 and 1.
  for (std::size_t first = 0; first < names.size(); first += 3) {
    std::string why;
    auto renderer = MakeRenderer(&why);
    if (!renderer) GTEST_SKIP() << why;
    // Ownership moves into the Application below; this pointer stays for the screenshot and is
    // valid only while app lives.
    GlRenderer* raw = renderer.get();
    Backends b;
    b.renderer = std::move(renderer);
    Application app(std::move(b));
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform().setPosition({0, 1.8f, 12});
    camObj->transform().LookAt({0, 1.3f, 0});
    camObj->AddComponent<Camera>()->backgroundColor = {0.5f, 0.7f, 0.9f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    struct Shot {
      Animator* anim;
      std::string state;
      float t;
    };
    std::vector<Shot> shots;
    for (std::size_t i = first; i < std::min(first + 3, names.size()); ++i) {
      int col = static_cast<int>(i - first);
      std::string state = names[i] == "BodyBlock"         ? "BodyBlockRight"
                          : names[i] == "BodyBlockMirror" ? "BodyBlockLeft"
                                                          : names[i];
      for (int k = 0; k < 4; ++k) {
        GameObject* f = FigureModel::BuildFigure("F" + names[i] + std::to_string(k));
        auto* s = f->GetComponent<Stick>();
        s->setRole(Game::Role::Mid);
        // Switched off after setRole has picked the body model, so that the figure's own logic
        // cannot change the state played below.
        s->setEnabled(false);
        s->visualParts->SetActive(false);
        // The row runs from x = -8.4 to 8.35, about centred before the camera.
        f->transform().setPosition({-8.4f + col * 6.2f + k * 1.45f, 0, 0});
        s->animatedCharacter->transform().setLocalRotation(
            Quat::Euler(0, k % 2 ? 90.0f : 35.0f, 0));
        shots.push_back({f->GetComponent<Animator>(), state, times[k]});
      }
    }
    app.Step();
    for (Shot& s : shots) {
      s.anim->Play(s.state, s.t);
      // Advancing by zero applies the pose at the chosen moment without moving past it.
      s.anim->Advance(0.0f);
      s.anim->setEnabled(false);
    }
    app.Step();
    std::string file = (dir / ("figure_poses_" + std::to_string(first / 3) + ".png")).string();
    EXPECT_TRUE(raw->SaveScreenshot(file)) << file;
  }
}
