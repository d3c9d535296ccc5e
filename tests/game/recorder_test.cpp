// The replay recorder: what a match records, the ring and its
// normalisation, sounds, playback steps, and the live state around a replay.
#include "MatchFixture.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "profile/Defs.h"

namespace {
// The first group of tests drives a bare Recorder by hand, one frame at a time, and the second
// lets a real match fill it. Each recorded frame goes into a ring slot that holds poses, game time
// and at most one sound; playback then writes the poses back into the scene objects, which is
// where the tests read them. A ring that has wrapped must be normalised before its indices run
// from oldest to newest. The clips made here are silent and are told apart by name.
AudioClipPtr Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples().assign(100, 0.0f);
  return c;
}

// A recorder with one object whose x is the frame number.
class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
    thing = GameObject::Create("Thing");
    recorder->AddObject(thing, RecordObject::RecordDefaults);
    app.Step();
  }
  // The frame counter lives in the fixture, so a second call carries on where the first stopped.
  // Record fills the current slot and RecordNextFrame moves on to the next, so a sound meant for a
  // frame must be recorded before this is called.
  void RecordFrames(int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      thing->transform().setPosition({static_cast<float>(frame), 0.0f, 0.0f});
      recorder->Record(static_cast<float>(frame) * 60.0f, 1.0f / 60.0f);
      recorder->RecordNextFrame();
    }
  }
  // Reads the pose from the scene and not from the recorder, so it changes only when playback has
  // really moved the object.
  float ShownX() const { return thing->transform().position().x; }

  Application app;
  Recorder* recorder = nullptr;
  GameObject* thing = nullptr;
  int frame = 0;
};

TEST_F(RecorderTest, WrapsAndNormalisesOldestFirst) {
  // The ring holds 600 frames. Frames 600 to 699 overwrite slots 0 to 99, which leaves the write
  // position at 700 - 600 = 100 and frame 100 as the oldest.
  RecordFrames(700);
  EXPECT_TRUE(recorder->wrapped);
  EXPECT_EQ(recorder->writePos, 100);
  EXPECT_EQ(recorder->RecordSize(), Defs::recordFrames);
  // Turns the ring so that slot 0 is the oldest frame; slot 599 then holds frame 100 + 599 = 699.
  recorder->PlaybackNormalize();
  EXPECT_EQ(recorder->writePos, Defs::recordFrames - 1);
  recorder->PlaybackSeek(0);
  EXPECT_FLOAT_EQ(ShownX(), 100.0f);  // the oldest of the last 600
  EXPECT_FLOAT_EQ(recorder->PlaybackGameTime(), 100.0f * 60.0f);
  recorder->PlaybackSeek(599);
  EXPECT_FLOAT_EQ(ShownX(), 699.0f);
  float next = -1.0f;
  EXPECT_TRUE(recorder->PlaybackGetDelayOfFrame(next));  // the newest is the last playable
  EXPECT_EQ(next, 0.0f);
}

TEST_F(RecorderTest, PlaybackStepsStayInsideTheRecording) {
  RecordFrames(240);
  // Before the ring wraps, the size is one less than the number of frames written: 240 give 239.
  EXPECT_EQ(recorder->RecordSize(), 239);
  EXPECT_EQ(recorder->PlaybackSize(), 239);
  recorder->PlaybackRewind();
  EXPECT_FLOAT_EQ(ShownX(), 0.0f);
  recorder->PlaybackPrev();  // at frame 0: stays
  EXPECT_EQ(recorder->PlaybackPosition(), 0);
  float next = 0.0f;
  // False means that more frames follow; the delay returned is the step time passed to Record.
  EXPECT_FALSE(recorder->PlaybackGetDelayOfFrame(next));
  EXPECT_FLOAT_EQ(next, 1.0f / 60.0f);
  EXPECT_FALSE(recorder->PlaybackNext(false));
  EXPECT_FLOAT_EQ(ShownX(), 1.0f);
  recorder->PlaybackSeek(10000);  // clamped to the written frames
  EXPECT_EQ(recorder->PlaybackPosition(), 240);
  // From 238 one step reaches 239 and still reports false. The next has nowhere to go, so it
  // reports true and stays.
  recorder->PlaybackSeek(238);
  EXPECT_FALSE(recorder->PlaybackNext(false));
  EXPECT_EQ(recorder->PlaybackPosition(), 239);
  EXPECT_TRUE(recorder->PlaybackNext(false));  // the end
  EXPECT_EQ(recorder->PlaybackPosition(), 239);
  recorder->Reset();
  EXPECT_EQ(recorder->RecordSize(), 0);
  EXPECT_FALSE(recorder->wrapped);
}

TEST_F(RecorderTest, OneSoundPerFrameTheLaterWinsAndSilenceIsSkipped) {
  AudioClipPtr a = Clip("a"), b = Clip("b");
  recorder->RecordAudioClip(a, 0.5f);
  recorder->RecordAudioClip(b, 0.8f);  // same frame: replaces a
  RecordFrames(1);
  recorder->RecordAudioClip(a, 0.0f);  // silent: not recorded
  recorder->RecordAudioClip(nullptr, 1.0f);
  RecordFrames(1);
  recorder->RecordAudioClip(a, 1.0f);
  // The clip falls into slot 2, the first of these two frames.
  RecordFrames(2);
  ASSERT_NE(recorder->audio[0], nullptr);
  EXPECT_EQ(recorder->audio[0]->clip, b);
  EXPECT_FLOAT_EQ(recorder->audioVolume[0], 0.8f);
  EXPECT_EQ(recorder->audio[1], nullptr);
  EXPECT_EQ(recorder->audio[2]->clip, a);
  // Three sounds were accepted, but a came twice and reuses its source. The silent and the null
  // call add none.
  EXPECT_EQ(recorder->audioSources.size(), 2u);  // one kept source per clip
  auto* device = dynamic_cast<NullAudioDevice*>(&app.audio());
  // Empties the device's log, so the single entry expected below can only come from the rewind.
  device->ClearPlayed();
  recorder->PlaybackRewind();  // frame 0 and its sound
  ASSERT_EQ(device->played().size(), 1u);
  EXPECT_EQ(device->played()[0].clip, "b");
}

TEST_F(RecorderTest, NestedPosesMatchTheSceneAndFollowReparenting) {
  GameObject* root = GameObject::Create("Root");
  root->transform().setPosition({1.0f, 2.0f, 3.0f});
  root->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  // Uneven scale under a rotated parent: adding up the local offsets would give wrong world
  // positions, so the full chain of transforms has to be applied.
  root->transform().setLocalScale({2.0f, 1.0f, 0.5f});
  GameObject* mid = GameObject::Create("Mid", root);
  mid->transform().setLocalPosition({1.0f, 0.0f, 4.0f});
  mid->transform().setLocalEulerAngles({30.0f, 0.0f, 10.0f});
  GameObject* leaf = GameObject::Create("Leaf", mid);
  leaf->transform().setLocalPosition({0.5f, 1.0f, -1.0f});
  // The child is added before its parent, so resolving must not depend on the order of the list.
  // Slot 0 of that list is the object from SetUp, which makes the leaf 1 and the middle object 2.
  recorder->AddObject(leaf, RecordObject::RecordDefaults);
  recorder->AddObject(mid, RecordObject::RecordDefaults);
  auto check = [&](int slot) {
    // World poses are read only after this call, and are compared with the scene as it stands, so
    // check has to run before anything moves again.
    recorder->ResolveAll();
    const RecordObject& o = *recorder->objects[1];
    EXPECT_LT(glm::length(o.position[slot] - leaf->transform().position()), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
    // equal.
    EXPECT_GT(std::fabs(glm::dot(o.rotation[slot], leaf->transform().rotation())), 0.9999f);
    EXPECT_LT(glm::length(recorder->objects[2]->position[slot] - mid->transform().position()),
              1e-4f);
  };
  RecordFrames(1);
  check(0);
  // From here the leaf's world pose comes from the root alone; a parent remembered from the first
  // frame would put slot 1 in the wrong place.
  leaf->SetParent(root, true);  // moved elsewhere in the hierarchy
  leaf->transform().setLocalPosition({-3.0f, 0.0f, 1.0f});
  RecordFrames(1);
  check(1);
}

class MatchRecordingTest : public MatchFixture {};

TEST_F(MatchRecordingTest, FiveSecondsAfterKickoffHold240Frames) {
  StartMatch("GameModeQuickGame");
  ASSERT_TRUE(game->isRecordingSupported);
  game->prepareKickoff();
  // 300 steps are five seconds. The 240 frames they leave are well below the ring's 600, so it has
  // not wrapped.
  for (int i = 0; i < 300; ++i) {
    Arrive();
    Step();
  }
  EXPECT_FALSE(Game::recorder->wrapped);
  EXPECT_EQ(Game::recorder->writePos, 240);
  EXPECT_EQ(Game::recorder->PlaybackSize(), 239);
  // Figures, their parts and markers, ragdoll bodies, ball, shadows, camera.
  EXPECT_GT(Game::recorder->objects.size(), 22u * 4 + 4);
}

TEST_F(MatchRecordingTest, WhistlesAreRecordedForReplays) {
  StartMatch("GameModeQuickGame");
  StepSeconds(1.5f);
  // Puts the write position back to the start, so the whistle lands in slot 0.
  Game::recorder->Reset();
  game->PlayWhistle(Game::Whistle::KickOff);
  ASSERT_NE(Game::recorder->audio[0], nullptr);
  EXPECT_EQ(Game::recorder->audio[0]->clip->name, "audioClipWhistle0");
}

TEST_F(MatchRecordingTest, ReplayFreezesAndRestoresTheBall) {
  StartMatch("GameModeQuickGame");
  StepSeconds(1.5f);
  ball->reset(10.0f, 2.0f, 3.0f);
  ball->rigid->setVelocity({5.0f, 1.0f, -2.0f});
  // The pause goes around the playback: set before it starts and lifted after it ends, so the ball
  // does not move on in between.
  Game::SetPause(true);
  game->OnPlayback(true);
  EXPECT_TRUE(Game::playbackModeActive);
  ball->transform().setPosition({-20.0f, 1.0f, 0.0f});  // what a replay frame would show
  Step();
  game->OnPlayback(false);
  Game::SetPause(false);
  EXPECT_FALSE(Game::playbackModeActive);
  EXPECT_EQ(ball->position(), glm::vec3(10.0f, 2.0f, 3.0f));
  // The velocity has to come back too, or the ball would hang where the replay left off; unlike
  // the position, it is compared with a small tolerance.
  EXPECT_NEAR(glm::length(ball->rigid->velocity() - glm::vec3(5.0f, 1.0f, -2.0f)), 0.0f, 1e-4f);
}
}  // namespace
