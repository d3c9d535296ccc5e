#include "apps/brasquell/desktop/CelebrationShowcase.h"

#include "match/Ball.h"
#include "match/Game.h"
#include "match/Stick.h"
#include "platform/app/Application.h"
#include "platform/scene/GameObject.h"

namespace {
void OpenPlay(Game& g) {
  // Past the ceremony: its flags gone as its end would leave them.
  if (g.intro != 0)
    for (const char* n : {"TeamFlagLeft", "TeamFlagRight"})
      if (GameObject* o = GameObject::Find(n)) o->SetActive(false);
  g.intro = 0;
  g.kickoff = g.goalkick = g.corner = g.throwin = g.penalty = 0;
  g.goal = g.out_ = g.foul = 0;
  g.start = 1;
  g.hasBall = g.hadBall = -1;
}
}  // namespace

namespace CelebrationShowcase {
bool Known(const std::string& kind) {
  return kind == "goal" || kind == "title";
}

bool Reach(Application& app, const std::string& kind, std::string* why) {
  GameObject* o = GameObject::Find("Game");
  Game* g = o ? o->GetComponent<Game>() : nullptr;
  if (!g || !g->ball || !Known(kind)) {
    if (why) *why = g ? "--celebration wants goal or title" : "no match to celebrate in";
    return false;
  }
  OpenPlay(*g);
  if (kind == "goal") {
    const float x = g->side == -1 ? 46.0f : -46.0f;
    // The attack that scored: team 1's outfield players spread before the goal.
    for (int i = 1; i <= 10; ++i) {
      Stick* s = g->stick[i];
      s->pos3d = s->runTo = {x * (0.6f + 0.03f * i), 0.0f, -12.0f + 2.4f * i};
    }
    g->ball->reset(x, 0.5f, 0.0f);
    g->checkBall();
    app.StepFrames(150);  // the scorers reach their corner and celebrate
  } else {
    g->period = 2;
    g->timeAdd = 1;
    g->stat_score = {0, 2, 0};
    Game::time = 92 * 3600.0f;
    app.StepFrames(80);  // the bursts along the stand, before the trophy screen
  }
  return true;
}
}  // namespace CelebrationShowcase
