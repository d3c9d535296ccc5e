// The replay menu over a real match scene: opening over the recorded frames,
// autoplay's frame stepping, keys and controller buttons, the cameras, the
// recorded sounds, the screen video, and closing back to play.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudKeyboardFixture.h"
#include "engine/GameEngine.h"
#include "hud/MenuRecord.h"
#include "match/Ball.h"
#include "match/RecordObject.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineRecord.h"

// Tests the replay menu from its clock text up to a complete screen video. Most cases share one
// path: OpenAfter() starts a kick-off, plays for a while and clicks the HUD's replay button, after
// which the menu shows slots of the recorder while the match stands still. The cases then move
// through the slots by calls, keys or controller buttons and compare the recorder's readPos, the
// scene objects, the cameras and the played sounds. Escape or the controller's B button closes the
// replay and gives the objects back to play. For video, GameEngineRecord's hooks are replaced, so
// frames end up in a FakeVideo.
TEST(MenuRecordClock, ShowsMinutesAndSecondsOfTheTruncatedClock) {
  // The value is cut off, never rounded: 3599 sixtieths are 59.98 seconds and show as 0:59, while
  // 324000 / 3600 gives 90 full minutes. Negative, NaN and infinite times all fall back to 0:00.
  const struct {
    float time;  // sixtieths of a game second
    const char* shown;
  } cases[] = {
      {0.0f, "0:00"},    {59.9f, "0:00"},         {60.0f, "0:01"},
      {3599.0f, "0:59"}, {3600.0f, "1:00"},       {324000.0f, "90:00"},
      {-5.0f, "0:00"},   {std::nanf(""), "0:00"}, {std::numeric_limits<float>::infinity(), "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(MenuRecord::ClockText(c.time), c.shown) << c.time;
}

namespace {
// A video writer that keeps what it was given.
struct FakeVideo {
  int opened = 0, frames = 0, closed = 0;
  VideoMetadata metadata;
  int width = 0, height = 0;
  std::vector<std::int64_t> frameNumbers;
};
// Writers are made by a factory inside the recording service and the test never holds one, so they
// report through this pointer. It must be set before a writer opens and stay valid until the last
// one has closed.
FakeVideo* gVideo = nullptr;

class FakeWriter : public VideoWriter {
 public:
  bool Open(const VideoSettings& s, std::string*) override {
    ++gVideo->opened;
    gVideo->width = s.width;
    gVideo->height = s.height;
    // The writer extends the requested path, so the final name is known only after Open(). Code
    // that reports the file has to take it from path().
    path_ = s.path + ".fake";
    return true;
  }
  bool Write(const std::uint8_t*, std::int64_t frame, std::string*) override {
    ++gVideo->frames;
    // The pixels are ignored; the frame numbers are kept so that gaps and repeats can be found
    // afterwards.
    gVideo->frameNumbers.push_back(frame);
    return true;
  }
  bool Close(const VideoMetadata& m, std::string*) override {
    ++gVideo->closed;
    gVideo->metadata = m;
    return true;
  }
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
};

class MenuRecordTest : public HudKeyboardFixture {
 protected:
  void ResetServices() override {
    // The hooks are static and would otherwise outlive the test that set them, along with the
    // references to its local variables that they capture.
    GameEngineRecord::ResetHooksForTests();
    HudKeyboardFixture::ResetServices();
  }
  // Plays `seconds` after a kick-off, then presses the HUD's replay button.
  void OpenAfter(float seconds) {
    // The kick-off starts the recording over, so the number of recorded frames depends on
    // `seconds` alone and not on what the fixture played before.
    game->prepareKickoff();
    // The frame of the click is the last one of play.
    app->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f) - 1);
    menu = hud->menuRecord;
    ASSERT_NE(menu, nullptr);
    recorder = Game::recorder;
    hud->OnRecordClicked();
    Step();  // opens at the end of this frame
    ASSERT_TRUE(Game::playbackModeActive);
  }
  void Press(Key key) { Tap(key); }
  // Takes two frames, one with the button down and one with it up. The release is needed for a
  // later press of the same button to count as a new one.
  void PressPad(PadButton b) {
    ControllerState c;
    c.instanceId = 7;
    c.name = "pad";
    c.buttons[static_cast<int>(b)] = true;
    input->state.controllers = {c};
    Step();
    input->state.controllers[0].buttons[static_cast<int>(b)] = false;
    Step();
  }
  // Looks through the replay cameras by name and returns the enabled one. Two enabled at once, or
  // none, fails the count; with none the result is null.
  Camera* DrawingCamera() {
    Camera* drawing = nullptr;
    int n = 0;
    for (const char* name : ReplayCameras::kNames)
      if (Camera* c = menu->cameras.Find(name); c && c->enabled()) drawing = c, ++n;
    EXPECT_EQ(n, 1) << "exactly one replay camera draws";
    return drawing;
  }
  NullAudioDevice* audio() { return dynamic_cast<NullAudioDevice*>(&app->audio()); }

  MenuRecord* menu = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(MenuRecordTest, OpensOverTheFramesSinceTheKickoffAndClosesBackToPlay) {
  OpenAfter(5.0f);
  EXPECT_FALSE(recorder->wrapped);
  // The 300 frames since the kick-off are expected to leave 240 recorded ones in slots 0 to 239,
  // which is why the slider below ends at 239.
  EXPECT_EQ(recorder->writePos, 240);
  app->StepFrames(30);  // the opening animation
  EXPECT_TRUE(Game::IsPause());
  EXPECT_EQ(hud->menuManager->CurrentMenu, menu);
  EXPECT_EQ(GameEngine::Instance()->location, "MenuRecord");
  EXPECT_EQ(menu->sliderPosition->minValue, 0.0f);
  EXPECT_EQ(menu->sliderPosition->maxValue, 239.0f);
  EXPECT_EQ(menu->sliderPosition->value(), 0.0f);
  EXPECT_EQ(recorder->readPos, 0);
  EXPECT_EQ(menu->labelTimeStart->text, MenuRecord::ClockText(recorder->time[0]));
  EXPECT_EQ(menu->labelTimeEnd->text, MenuRecord::ClockText(recorder->time[239]));
  EXPECT_FALSE(hud->buttonPause->gameObject()->activeSelf());
  EXPECT_FALSE(hud->buttonRecord->gameObject()->activeSelf());
  EXPECT_FALSE(hud->joypad->showControls);
  EXPECT_EQ(DrawingCamera(), menu->cameras.cameraFollow);
  EXPECT_NE(menu->labelControls->text.find("SPACE"), std::string::npos);
  // Nothing recorded while the replay is on.
  EXPECT_EQ(recorder->writePos, 240);

  Press(Key::Escape);
  EXPECT_FALSE(Game::playbackModeActive);
  EXPECT_FALSE(Game::IsPause());
  EXPECT_EQ(GameEngine::Instance()->location, "Game");
  EXPECT_TRUE(hud->buttonPause->gameObject()->activeSelf());
  // Closing must leave the follow camera as the one drawing, otherwise play would go on without a
  // picture or with two.
  EXPECT_EQ(DrawingCamera(), menu->cameras.cameraFollow);
  app->StepFrames(30);
  EXPECT_EQ(hud->menuManager->CurrentMenu, nullptr);
  EXPECT_GT(recorder->writePos, 240);  // recording goes on
}

TEST_F(MenuRecordTest, EveryRecordedObjectFollowsTheReplayAndComesBackAsFrozen) {
  OpenAfter(5.0f);
  for (const Stick* st : game->stick) {
    ASSERT_NE(st->animator, nullptr);
    // A running animator would go on writing its own pose over the recorded one, so it stays off
    // for as long as the replay is open.
    EXPECT_FALSE(st->animator->enabled());
  }
  ASSERT_NE(game->ball->trail, nullptr);
  EXPECT_FALSE(game->ball->trail->enabled());
  // Figures and their parts, markers, ragdoll bodies, ball, shadows and the
  // camera stand as recorded in the shown frame, after the frame's own steps.
  int moved = 0;
  // The order goes forward, then back to the first frame, so a pose cannot be right merely because
  // the replay ran on from the one before.
  for (int slot : {10, 200, 0}) {
    menu->PlaybackSeek(float(slot));
    Step();
    recorder->ResolveAll();
    int sprites = 0;
    for (std::size_t i = 0; i < recorder->objects.size(); ++i) {
      const RecordObject& o = *recorder->objects[i];
      ASSERT_LT(glm::length(o.transform->position() - o.position[slot]), 1e-4f)
          << o.object->name() << " in slot " << slot;
      // A quaternion and its negative describe the same rotation, so the absolute value of the dot
      // product is compared; near 1 means equal.
      ASSERT_GT(std::fabs(glm::dot(o.transform->rotation(), o.rotation[slot])), 0.9999f)
          << o.object->name();
      // Adds one for each object whose local position differs from the saved one, over all three
      // slots. Without this count the checks above would also pass if nothing had ever moved.
      moved += o.transform->localPosition() != o.savedPosition;
      // The list is empty for objects that record no sprite visibility, so those are skipped.
      if (!o.spriteRendererActive.empty()) {
        ++sprites;
        EXPECT_EQ(o.spriteRenderer->enabled(), o.spriteRendererActive[slot] != 0)
            << o.object->name();
      }
    }
    EXPECT_GT(sprites, 0) << "the markers record their visibility";
  }
  EXPECT_GT(moved, 100) << "the replay showed other poses than the frozen ones";
  // What was saved at the opening comes back, to the bit.
  std::vector<std::pair<glm::vec3, glm::quat>> saved;
  // Copied before closing, so that the comparison at the end does not depend on what the recorder
  // does with its saved poses.
  for (const auto& o : recorder->objects) saved.emplace_back(o->savedPosition, o->savedRotation);
  const glm::vec3 ballSpeed = game->ball->rigid->velocity();
  // The key is set by hand because Press() would also run the release frame, and by then play
  // would have moved the objects away from their saved poses.
  input->state.setKey(Key::Escape, true);
  Step();  // closes at the end of this frame; the next one plays on
  input->state.setKey(Key::Escape, false);
  ASSERT_FALSE(Game::playbackModeActive);
  for (const Stick* st : game->stick) EXPECT_TRUE(st->animator->enabled());
  EXPECT_TRUE(game->ball->trail->enabled());
  EXPECT_EQ(game->ball->rigid->velocity(), ballSpeed);
  for (std::size_t i = 0; i < recorder->objects.size(); ++i) {
    const RecordObject& o = *recorder->objects[i];
    // Compared exactly, without a tolerance: the saved values are put back as they were, not
    // calculated again.
    EXPECT_EQ(o.transform->localPosition(), saved[i].first) << o.object->name();
    EXPECT_EQ(o.transform->localRotation(), saved[i].second) << o.object->name();
  }
}

TEST_F(MenuRecordTest, AWrappedRecordingStartsAtItsOldestFrame) {
  OpenAfter(13.0f);
  EXPECT_TRUE(recorder->wrapped);
  // When the buffer is full, writePos stands on the last slot. As in the short recording, the
  // slider ends one below writePos, here at size - 2, and slot 0 holds the oldest frame.
  EXPECT_EQ(recorder->writePos, recorder->size - 1);
  // Chronological: every frame's clock after the one before.
  for (int i = 1; i < recorder->size; ++i)
    ASSERT_GT(recorder->time[i], recorder->time[i - 1]) << "slot " << i;
  EXPECT_EQ(menu->sliderPosition->maxValue, float(recorder->size - 2));
  EXPECT_EQ(menu->labelTimeStart->text, MenuRecord::ClockText(recorder->time[0]));
}

TEST_F(MenuRecordTest, AutoplayAdvancesBySixtiethsOfTheDisplaysFrameTime) {
  // The step is the display's frame time multiplied by 60: 1/30 of a second moves two recorded
  // frames, so five display frames lead from slot 10 to slot 20.
  const struct {
    float displayFrame;
    int recordedFramesPerFrame;
  } cases[] = {{1.0f / 60.0f, 1}, {1.0f / 30.0f, 2}, {1.0f / 20.0f, 3}};
  OpenAfter(5.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.displayFrame);
    // Each case starts again from slot 10, so the expected positions do not depend on the case
    // before.
    menu->PlaybackSeek(10.0f);
    menu->PlaybackStart();
    for (int frame = 1; frame <= 5; ++frame) {
      app->Step(c.displayFrame);
      EXPECT_EQ(recorder->readPos, 10 + frame * c.recordedFramesPerFrame);
    }
    EXPECT_EQ(menu->sliderPosition->value(), float(recorder->readPos));
    menu->PlaybackStop();
    app->Step(c.displayFrame);
    EXPECT_EQ(recorder->readPos, 10 + 5 * c.recordedFramesPerFrame);  // stopped
  }
  // At the end autoplay stops by itself and the button shows "play" again.
  menu->PlaybackSeek(236.0f);
  menu->PlaybackStart();
  EXPECT_TRUE(menu->imagePause->activeSelf());
  app->StepFrames(10);
  EXPECT_EQ(recorder->readPos, 239);
  EXPECT_FALSE(menu->autoplayBack);
  EXPECT_TRUE(menu->imagePlay->activeSelf());
  EXPECT_FALSE(menu->imagePause->activeSelf());
}

TEST_F(MenuRecordTest, KeysAndControllerButtonsStepRewindAndPickCameras) {
  OpenAfter(5.0f);
  // Lets the opening animation finish before the first key is pressed.
  app->StepFrames(30);
  const struct {
    const char* what;
    std::function<void()> press;
    // Expected slot after the press, or -1 where autoplay makes the exact position unimportant and
    // only its on or off state is checked.
    int readPos;
    bool autoplay;
  } steps[] = {
      {"left at frame 0 stays", [&] { Press(Key::Left); }, 0, false},
      {"right", [&] { Press(Key::Right); }, 1, false},
      {"pad right", [&] { PressPad(PadButton::DPadRight); }, 2, false},
      {"right shoulder", [&] { PressPad(PadButton::RightShoulder); }, 3, false},
      {"left", [&] { Press(Key::Left); }, 2, false},
      {"pad left", [&] { PressPad(PadButton::DPadLeft); }, 1, false},
      // Rewinding plays from frame 0: two frames on after the press and release.
      {"rewind", [&] { Press(Key::R); }, 2, true},
      {"space pauses", [&] { Press(Key::Space); }, -1, false},
      {"space plays", [&] { Press(Key::Space); }, -1, true},
      {"pad A pauses", [&] { PressPad(PadButton::A); }, -1, false},
      {"pad X rewinds", [&] { PressPad(PadButton::X); }, 2, true},
      {"enter pauses", [&] { Press(Key::Return); }, -1, false},
  };
  // The steps build on each other, each starting where the last one ended, so a row cannot be
  // moved or removed without changing the positions after it.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.press();
    if (s.readPos >= 0) {
      EXPECT_EQ(recorder->readPos, s.readPos);
    }
    EXPECT_EQ(menu->autoplayBack, s.autoplay);
  }
  // The number keys pick a camera directly, while C and the controller's Y go to the next one. The
  // order of rows matters: C after Top wraps round to Follow, and Y then leads on to GoalLeft.
  const struct {
    std::function<void()> press;
    const char* camera;
  } cameras[] = {{[&] { Press(Key::Num3); }, "GoalRight"},
                 {[&] { Press(Key::Num2); }, "GoalLeft"},
                 {[&] { Press(Key::Num4); }, "Top"},
                 {[&] { Press(Key::C); }, "Follow"},
                 {[&] { PressPad(PadButton::Y); }, "GoalLeft"},
                 {[&] { Press(Key::Num1); }, "Follow"}};
  for (const auto& c : cameras) {
    c.press();
    EXPECT_EQ(menu->cameras.selected(), c.camera);
    EXPECT_EQ(DrawingCamera(), menu->cameras.Find(c.camera)) << c.camera;
    // The highlight is found by its name, put together from the camera's name, so renaming a
    // camera or a button object breaks this lookup.
    GameObject* mark =
        menu->gameObject()->FindDescendant(std::string("buttonCamera") + c.camera + "Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeSelf()) << c.camera;
  }
  PressPad(PadButton::B);
  EXPECT_FALSE(Game::playbackModeActive);
}

TEST_F(MenuRecordTest, OwnCamerasFrameTheBall) {
  // The centre, a point near each end, one of them with the ball in the air, and one close to a
  // side line.
  const glm::vec3 balls[] = {{0, 0.4f, 0}, {40, 0.4f, 20}, {-44, 2.5f, -3}, {-20, 0.4f, -24}};
  for (const char* name : {"GoalLeft", "GoalRight", "Top"})
    for (const glm::vec3& b : balls) {
      const ReplayCameras::Placement p = ReplayCameras::Place(name, b);
      SCOPED_TRACE(std::string(name));
      // Looking at the ball, from outside the pitch or high above it.
      EXPECT_LT(glm::length(glm::vec2(p.target.x, p.target.z) - glm::vec2(b.x, b.z)), 1e-4f);
      EXPECT_TRUE(std::fabs(p.position.x) > 50.0f || p.position.y > 30.0f);
      EXPECT_GE(p.fieldOfView, 14.0f);
      EXPECT_LE(p.fieldOfView, 55.0f);
    }
  OpenAfter(5.0f);
  menu->OnCameraSelected("Top");
  Step();
  Camera* top = DrawingCamera();
  ASSERT_EQ(top, menu->cameras.cameraTop);
  const glm::vec3 ball = game->ball->transform().position();
  const glm::vec3 toBall = glm::normalize(ball - top->transform().position());
  // The dot product of two unit vectors is the cosine of the angle between them; above 0.99 means
  // the camera points within about 8 degrees of the ball.
  EXPECT_GT(glm::dot(toBall, top->transform().forward()), 0.99f);
  menu->OnCameraSelected("Nowhere");  // unknown: nothing changes
  EXPECT_EQ(menu->cameras.selected(), "Top");
}

TEST_F(MenuRecordTest, AutoplayReplaysTheRecordedSoundsAndSteppingForwardDoesNot) {
  // OpenAfter() is not used here because the sound has to be added in the middle of the recording,
  // between two stretches of play.
  game->prepareKickoff();
  app->StepFrames(120);
  // The samples are silent. What counts is the name, by which the clip is found again in the audio
  // device's list.
  auto clip = std::make_shared<AudioClip>();
  clip->name = "replayedKick";
  clip->samples().assign(100, 0.0f);
  // Read before the clip is recorded, since this is the slot the sound will belong to.
  const int slot = Game::recorder->writePos;
  Game::recorder->RecordAudioClip(clip, 0.6f);
  app->StepFrames(60);
  menu = hud->menuRecord;
  recorder = Game::recorder;
  hud->OnRecordClicked();
  Step();
  auto count = [&] {
    int n = 0;
    // Filtered by name, so other sounds in the list do not affect the count.
    for (const auto& p : audio()->played()) n += p.clip == "replayedKick";
    return n;
  };
  audio()->ClearPlayed();
  menu->PlaybackSeek(float(slot - 1));
  menu->PlaybackNext();  // forward by hand: silent
  EXPECT_EQ(recorder->readPos, slot);
  EXPECT_EQ(count(), 0);
  // Starting three slots early and running six frames ends at slot + 3, so autoplay passes the
  // sound exactly once.
  menu->PlaybackSeek(float(slot - 3));
  menu->PlaybackStart();
  app->StepFrames(6);
  EXPECT_EQ(count(), 1);
  // Three steps back from slot + 3 land on the sound's own slot, and the count rises from 1 to 2.
  menu->PlaybackPrev();  // back by hand: the frame's sound
  menu->PlaybackPrev();
  menu->PlaybackPrev();
  EXPECT_EQ(recorder->readPos, slot);
  EXPECT_EQ(count(), 2);
}

TEST_F(MenuRecordTest, RecordButtonNeedsAnEncoder) {
  OpenAfter(5.0f);
  app->StepFrames(30);
  EXPECT_FALSE(GameEngineRecord::Instance()->IsRecordingSupported());
  EXPECT_FALSE(menu->buttonRecord->interactable);
  // Called directly, past the disabled button, to show that Record() itself refuses when no
  // encoder is there.
  menu->Record();  // does nothing
  EXPECT_FALSE(GameEngineRecord::Instance()->IsRecording());
  EXPECT_TRUE(menu->buttonPlayPause->interactable);
}

TEST_F(MenuRecordTest, ScreenVideoRecordsTheReplayToTheEndWithTheMatchTags) {
  FakeVideo video;
  gVideo = &video;
  std::vector<std::string> opened;
  // Stands in for the screen: a grey picture of 65 by 36 pixels with four bytes each. The odd
  // width is cut to 64 in the video, while the height is already even.
  GameEngineRecord::frameSource = [](std::vector<std::uint8_t>& rgba, int& w, int& h) {
    w = 65;  // odd: the video keeps even sides
    h = 36;
    rgba.assign(std::size_t(w) * h * 4, 200);
    return true;
  };
  GameEngineRecord::writerFactory = [] { return std::make_unique<FakeWriter>(); };
  GameEngineRecord::opener = [&opened](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  // Hands each rendered frame to the recording service; without this call the video would get no
  // pictures.
  app->onFrameRendered = [] { GameEngineRecord::FrameRendered(); };
  // The score is set before the replay opens, because the video's tags take it from the match
  // result.
  game->stat_score = {0, 3, 1};
  OpenAfter(3.0f);
  app->StepFrames(30);
  GameEngineRecord* rec = GameEngineRecord::Instance();
  ASSERT_TRUE(rec->IsRecordingSupported());
  EXPECT_TRUE(menu->buttonRecord->interactable);
  menu->PlaybackSeek(100.0f);
  Press(Key::V);  // records from here, playing
  EXPECT_TRUE(rec->IsRecording());
  EXPECT_TRUE(menu->autoplayBack);
  for (Button* b : {menu->buttonPlayPause, menu->buttonPrev, menu->buttonNext, menu->buttonRewind})
    EXPECT_FALSE(b->interactable);
  EXPECT_TRUE(menu->buttonRecord->interactable);  // to stop
  EXPECT_TRUE(menu->imageRecordOn->activeSelf());
  // If this step were accepted, autoplay would skip a slot and the frame count checked below would
  // come out too small.
  Press(Key::Right);  // ignored while recording
  // More frames than are left after slot 100, so the video has to end by itself when the replay
  // reaches its last frame.
  app->StepFrames(200);
  EXPECT_FALSE(rec->IsRecording());
  EXPECT_FALSE(menu->autoplayBack);
  EXPECT_TRUE(menu->imageRecordOff->activeSelf());
  EXPECT_TRUE(menu->buttonPlayPause->interactable);
  EXPECT_EQ(video.opened, 1);
  EXPECT_EQ(video.closed, 1);
  EXPECT_EQ(video.width, 64);
  EXPECT_EQ(video.height, 36);
  // One video frame per shown frame, from the first after the start to the last.
  EXPECT_EQ(video.frames, recorder->PlaybackSize() - 100);
  for (std::size_t i = 0; i < video.frameNumbers.size(); ++i)
    ASSERT_EQ(video.frameNumbers[i], std::int64_t(i));
  const MatchResult r = game->CurrentResult();
  const VideoMetadata expected = {{"gamename", "Brasquell"},
                                  {"teamSelf", r.team1->nameTeam},
                                  {"teamOther", r.team2->nameTeam},
                                  {"scoreSelf", "3"},
                                  {"scoreOther", "1"}};
  EXPECT_EQ(video.metadata, expected);
  ASSERT_EQ(opened.size(), 1u);
  // The finished file is opened once, under the name the writer ended up with, and the menu shows
  // the same path to the user.
  EXPECT_EQ(opened[0], rec->lastRecording());
  EXPECT_NE(menu->labelInfo->text.find(opened[0]), std::string::npos);
  // Closing the replay while a video runs stops it.
  menu->Record();
  EXPECT_TRUE(rec->IsRecording());
  Press(Key::Escape);
  EXPECT_FALSE(rec->IsRecording());
  EXPECT_FALSE(Game::playbackModeActive);
  // The hook is removed before the pointer is cleared, so no later frame can reach a writer that
  // would use it.
  app->onFrameRendered = nullptr;
  gVideo = nullptr;
}
}  // namespace
