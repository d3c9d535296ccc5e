#include "apps/brasquell/desktop/SkillgameShowcase.h"

#include "match/Ball.h"
#include "match/Game.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/app/Application.h"
#include "platform/scene/GameObject.h"
#include "skillgame/Skillgame.h"

namespace {
// Answers the lesson dialogs as a player would, so the course goes on.
struct ConfirmDialogs : Component {
  Dialog* last = nullptr;
  void Update() override {
    GameEngineMenuManager* m = GameEngineMenuManager::globalMenuManager();
    auto* d = m ? dynamic_cast<Dialog*>(m->CurrentMenu) : nullptr;
    if (!d || d == last) return;
    last = d;
    d->OnLeftButtonClicked();
  }
};

// One level's three balls: taken, played, and the chosen ones put in the goal.
bool PlayLevel(Application& app, Game& g, bool missLast) {
  for (int i = 0; i < 3 && g.skillgame; ++i) {
    if (!app.StepUntil([&] { return g.skillgameStep == 0; }, 600)) return false;
    g.hasBall = g.hadBall = 9;
    app.StepFrames(1);
    g.hasBall = -1;
    if (!app.StepUntil([&] { return g.skillgameStep == 2; }, 120)) return false;
    // Shot i flies on as copy i + 1; the level's last shot is the match ball.
    Ball* shot = g.skillBalls[i == 2 ? 0 : i + 1];
    if (shot && !(missLast && i == 2)) shot->reset(46.0f, 0.375f, 0.0f);
  }
  return true;
}
}  // namespace

namespace SkillgameShowcase {
bool Reach(Application& app, const Stage& stage, std::string* why) {
  GameObject* o = GameObject::Find("Game");
  Game* g = o ? o->GetComponent<Game>() : nullptr;
  if (!g || !g->isSkillgame || !g->skillgame) {
    if (why) *why = "the match is not a skill game with levels (--mode GameModeSkillgame)";
    return false;
  }
  GameObject::Create("ShowcaseConfirmDialogs")->AddComponent<ConfirmDialogs>();
  const int target = stage.result ? 1000 : stage.level;
  while (g->skillgame && g->skillgameLevel < target) {
    const bool last = stage.result ? !g->skillgame->nextGame : g->skillgameLevel + 1 == target;
    const int level = g->skillgameLevel;
    if (!PlayLevel(app, *g, stage.penalty && last) ||
        !app.StepUntil([&] { return g->skillgameLevel != level || !g->skillgame; }, 600)) {
      if (why) *why = "the skill game did not get past level " + std::to_string(level);
      return false;
    }
  }
  if (!stage.result && g->skillgameLevel != target) {
    if (why) *why = "the course has " + std::to_string(g->skillgameLevel) + " levels";
    return false;
  }
  return true;
}
}  // namespace SkillgameShowcase
