// A replay freezes the match and gives it back exactly as it was frozen: a
// seeded demonstration with replays opened, played, stepped, seeked and
// closed plays every frame of its own bit for bit as the same match without
// them. The replays open at moments that stress the freeze: a wrapped
// recording, a ball in flight (its body leaves and re-enters physics), a
// figure lying as a ragdoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GameTestFixture.h"
#include "hud/Hud.h"
#include "hud/MenuRecord.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "scenes/DemoMatch.h"
#include "services/GameEngineRecord.h"

namespace {
class Digest {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
  }
  void Vec(const glm::vec3& v) { Bytes(&v, sizeof v); }
  void Quat(const glm::quat& q) { Bytes(&q, sizeof q); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Everything that moves in a frame of play: the ball's pose and speeds, each
// figure's game position and its body's pose, the score.
std::uint64_t FrameDigest(const Game& g) {
  Digest d;
  d.Vec(g.ball->position());
  d.Quat(g.ball->transform().rotation());
  if (g.ball->rigid) {
    d.Vec(g.ball->rigid->velocity());
    d.Vec(g.ball->rigid->angularVelocity());
  }
  for (const Stick* s : g.stick) {
    d.Vec(s->pos3d);
    d.Vec(s->gameObject()->transform().position());
    d.Quat(s->gameObject()->transform().rotation());
  }
  d.Bytes(g.stat_score.data(), sizeof g.stat_score);
  return d.value();
}

struct MatchRun {
  std::vector<std::uint64_t> frames;  // one per frame of play
  // Frames at whose end a replay opened: they were played, but what they
  // show is the replay's first frame; the next frame of play checks them.
  std::vector<bool> covered;
  int replays = 0;
  int32_t goals1 = 0, goals2 = 0;
};

// What a replay does between opening and closing, one step per frame.
using ReplayScript = std::vector<std::function<void(MenuRecord&)>>;

class ReplayDeterminismTest : public GameTestFixture {
 protected:
  ReplayDeterminismTest() : GameTestFixture("bq_replay_determinism") {}
  void ResetServices() override {
    GameEngineRecord::ResetHooksForTests();
    GameTestFixture::ResetServices();
  }

  // `open(game, frame)` says when a replay starts (at most three, some play
  // between them); each runs `script`, then closes.
  MatchRun Play(const std::function<bool(const Game&, int64_t)>& open, const ReplayScript& script) {
    MatchRun run;
    int64_t frame = 0, closedAt = 0;
    bool activeBefore = false;  // the replay was on when the frame just stepped began
    enum class State { Idle, Opening, Scripted, Closing } state = State::Idle;
    std::size_t step = 0;
    DemoOptions o;
    o.seed = 11;
    o.level = 0;
    o.time = 4;
    o.onFrame = [&](const Game& g) {
      ++frame;
      // Requests made here take effect at the end of the next frame.
      const bool active = Game::playbackModeActive;
      if (!activeBefore) {
        run.frames.push_back(FrameDigest(g));
        run.covered.push_back(active);
      }
      activeBefore = active;
      GameObject* h = GameObject::Find("Hud");
      Hud* hud = h ? h->GetComponent<Hud>() : nullptr;
      MenuRecord* menu = hud ? hud->menuRecord : nullptr;
      if (!menu || !open) return;
      switch (state) {
        case State::Idle:
          if (run.replays < 3 && frame - closedAt > 300 && g.endMatch == 0 &&
              Game::recorder->RecordSize() > Hud::kReplayMinFrames && open(g, frame)) {
            menu->Toggle();  // the replay button
            state = State::Opening;
            ++run.replays;
          }
          break;
        case State::Opening:
          if (!active) break;
          state = State::Scripted;
          step = 0;
          [[fallthrough]];
        case State::Scripted:
          EXPECT_TRUE(active);
          if (step < script.size()) {
            script[step++](*menu);
          } else {
            menu->OnCloseClicked();
            state = State::Closing;
          }
          break;
        case State::Closing:
          if (active) break;
          state = State::Idle;
          closedAt = frame;
          break;
      }
    };
    std::string err;
    auto r = DemoMatch::Run(o, &err);
    EXPECT_TRUE(r) << err;
    if (r) run.goals1 = r->goals[1], run.goals2 = r->goals[2];
    return run;
  }
};

TEST_F(ReplayDeterminismTest, PlayContinuesBitForBitAfterEachReplay) {
  const MatchRun plain = Play(nullptr, {});
  ASSERT_GT(plain.frames.size(), 1000u);

  // A replay that plays, pauses, steps both ways, seeks, rewinds, changes
  // cameras and plays to the end, then closes.
  ReplayScript script;
  script.push_back([](MenuRecord& m) { m.Play(); });
  for (int i = 0; i < 20; ++i) script.push_back([](MenuRecord&) {});
  script.push_back([](MenuRecord& m) { m.OnCameraSelected("Top"); });
  script.push_back([](MenuRecord& m) { m.Play(); });
  for (int i = 0; i < 5; ++i) script.push_back([](MenuRecord& m) { m.PlaybackPrev(); });
  script.push_back([](MenuRecord& m) { m.PlaybackNext(); });
  script.push_back([](MenuRecord& m) { m.PlaybackSeek(400.0f); });
  script.push_back([](MenuRecord& m) { m.OnCameraSelected("GoalLeft"); });
  script.push_back([](MenuRecord& m) { m.PlayRewind(); });
  for (int i = 0; i < 30; ++i) script.push_back([](MenuRecord&) {});
  script.push_back([](MenuRecord& m) { m.PlaybackSeek(1e9f); });  // to the end
  script.push_back([](MenuRecord& m) { m.PlaybackStart(); });     // and past it
  for (int i = 0; i < 3; ++i) script.push_back([](MenuRecord&) {});

  struct Moment {
    const char* what;
    std::function<bool(const Game&, int64_t)> open;
  };
  const Moment moments[] = {
      {"a wrapped recording", [](const Game&, int64_t) { return Game::recorder->wrapped; }},
      {"the ball in flight",
       [](const Game& g, int64_t frame) {
         return frame > 1500 && !g.ball->isHeld() && g.ball->position().y > 1.0f &&
                glm::length(g.ball->velocity()) > 5.0f;
       }},
      {"a figure on the ground",
       [](const Game& g, int64_t frame) {
         if (frame < 900) return false;
         for (const Stick* s : g.stick)
           if (s->faint) return true;
         return false;
       }},
      {"every few seconds", [](const Game&, int64_t frame) { return frame % 500 == 250; }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    const MatchRun replayed = Play(m.open, script);
    EXPECT_GE(replayed.replays, 1) << "no replay was opened";
    EXPECT_EQ(replayed.frames.size(), plain.frames.size()) << "the match took another course";
    const std::size_t n = std::min(replayed.frames.size(), plain.frames.size());
    std::size_t firstDifference = n;
    for (std::size_t i = 0; i < n; ++i)
      if (!replayed.covered[i] && replayed.frames[i] != plain.frames[i]) {
        firstDifference = i;
        break;
      }
    EXPECT_EQ(firstDifference, n) << "frames differ from frame " << firstDifference;
    EXPECT_EQ(replayed.goals1, plain.goals1);
    EXPECT_EQ(replayed.goals2, plain.goals2);
  }
}
}  // namespace
