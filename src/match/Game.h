#pragma once
// The match controller. This holds the shared constants, enums, statics and
// helpers of the match and the fields the ball and the figures read; the
// set-up and the frame sequence join it with the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

class Ball;
class Stick;
class Joypad;
class Recorder;
class PlayerProfile;

class Game : public Component {
 public:
  // --- Constants ------------------------------------------------------------
  static constexpr float HALFX = 45.0f;
  static constexpr float HALFZ = 25.0f;
  static constexpr float BLOCKX = 5.0f;
  static constexpr float BLOCKZ = 5.0f;
  static constexpr float MAXX = 53.0f;
  static constexpr float MAXZ = 31.0f;
  static constexpr float BALLD = 0.25f;
  static constexpr float GOALX = 2.3f;
  static constexpr float GOALY = 3.0f;
  static constexpr float GOALZ = 3.75f;
  static constexpr int distanceTableSize = 450;

  // --- Shared enums ---------------------------------------------------------
  enum class Team : int32_t { NotSet = 0, Team1 = 1, Team2 = 2 };
  enum class Whistle : int32_t { KickOff = 0, Intervention = 1, GameEnd = 2 };
  enum class Out : int32_t {
    None = 0,
    Goalkick1 = 1,
    Goalkick2 = 2,
    Corner1 = 10,
    Corner2 = 11,
    Throwin1 = 20,
    Throwin2 = 21,
    ThrowinDone = 24,
    PenaltyMiss = 30,
  };
  enum class Role : int32_t { Goal = 1, Def = 2, Mid = 3, Off = 4 };
  enum class Reason : int32_t {
    Goal = 0,
    OutGoal = 1,
    OutCorner = 2,
    OutThrowin = 3,
    Foul = 4,
    HalfTime = 5,
    GameEnd = 6,
    Goalie = 7,
  };

  // --- Statics --------------------------------------------------------------
  static Recorder* recorder;
  static float time;  // sixtieths of a game second
  static bool playbackModeActive;
  static constexpr int32_t PASS_ = 1;
  static constexpr int32_t SHOT_ = 2;
  // Where recordable sounds go besides being played; the replay recorder hooks in here.
  static std::function<void(const AudioClipPtr&, float volume)> recordAudioClip;

  // --- Fields (declared order) ----------------------------------------------
  std::array<float, 3> pref_goalie{}, pref_defense{}, pref_offense{};
  std::array<Stick*, 22> stick{};
  Ball* ball = nullptr;
  PlayerProfile* pp = nullptr;
  int32_t sticks = 22;
  int32_t period = 0;
  bool overtime = false;
  float timeStep = 0.0f;
  int32_t timeAdd = 0;
  int32_t side = 0;
  int32_t goal = 0;
  int32_t out_ = 0;
  int32_t start = 0;
  int32_t end = 0;
  int32_t endMatch = 0;
  int32_t won = 0;
  glm::vec3 outPos{0.0f};
  float timer = 0.0f;
  float timerSound = 0.0f;
  float timeSincePrepareKickoff = 0.0f;
  bool skipIntro = false;
  int32_t intro = 0;
  int32_t kickoff = 0;
  int32_t goalkick = 0;
  int32_t corner = 0;
  int32_t throwin = 0;
  int32_t penalty = 0;
  int32_t penaltyStep = 0;
  int32_t shootout = 0;
  int32_t foul = 0;
  std::array<int32_t, 5> hasCtrl{-1, -1, -1, -1, -1};
  int32_t hasBall = -1;
  int32_t hadBall = -1;
  int32_t getBall = -1;
  int32_t lastTouch = -1;
  int32_t lastPass = -1;
  int32_t passTarget = -1;
  int32_t chearer = -1;
  bool isMultiplayer = false;
  bool isRecordingSupported = false;
  std::array<glm::vec2, 5> joyRunTo{};
  Joypad* joypad = nullptr;

  // What the figure markers need of a user's joypad; the input code fills it.
  struct JoyState {
    glm::vec2 axis{0.0f};    // joystick, x and y in [-1, 1]
    bool buttonHeld = false; // pass or shoot held
    float pressTime = 0.0f;  // seconds the button has been held
  };
  std::array<JoyState, 5> joyState{};

  // --- Helpers ----------------------------------------------------------------
  bool isSpecial() const {
    return kickoff != 0 || goalkick != 0 || corner != 0 || throwin != 0 || foul != 0 ||
           penalty != 0 || shootout != 0;
  }
  bool isGameRunning() const { return !isSpecial() && out_ == 0 && goal == 0; }
  static float deltaTime();
  static float deltaTimeFactor();
  static void SetPause(bool pause);
  static bool IsPause();
  // Plays once at full 3D-less volume and records it for replays; pos is ignored.
  static void PlayRecordableAudioClip(const AudioClipPtr& clip, const glm::vec3& pos, float volume);
  // The user slot (0-3) steering figure `who`, or -1.
  int32_t HasCtrl(int32_t who) const;

  static float rnd(float min, float max);
  static int32_t rnd(int32_t min, int32_t max);
  static float CCRANDOM_0_1();
  static float CCRANDOM_MINUS1_1();
  static float CC_DEGREES_TO_RADIANS(float deg);
  template <class T>
  static void Swap(T& lhs, T& rhs) {
    T t = lhs;
    lhs = rhs;
    rhs = t;
  }

  // Back to the values of a fresh match scene (tests, scene loads).
  static void ResetStatics();
};
