#pragma once
// The match controller. This holds the shared constants, enums, statics and
// helpers of the match and the fields the ball and the figures read; the
// set-up and the frame sequence join it with the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "competitions/records/MatchResult.h"
#include "match/GameMatchView.h"
#include "match/MatchSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/InputState.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

class Ball;
class Stick;
class Joypad;
class Recorder;
class MatchHud;
class PlayerProfile;
class CameraMove;
class AudioSource;
class GameObject;
class SpriteRenderer;
class Skillgame;
struct Material;
struct GameModeDefinition;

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
  // What the match reads of the profile, from scene start; none on a bare
  // controller (test pitches).
  std::optional<MatchSettings> settings;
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
    glm::vec2 axis{0.0f};     // joystick, x and y in [-1, 1]
    bool buttonHeld = false;  // pass or shoot held
    float pressTime = 0.0f;   // seconds the button has been held
  };
  std::array<JoyState, 5> joyState{};

  // --- Helpers ----------------------------------------------------------------
  bool isSpecial() const {
    return kickoff != 0 || goalkick != 0 || corner != 0 || throwin != 0 || foul != 0 ||
           penalty != 0 || shootout != 0;
  }
  bool isGameRunning() const { return !isSpecial() && out_ == 0 && goal == 0; }
  // A point (x, z) kept inside the figures' bounds, MAXX and MAXZ.
  static glm::vec2 InBounds(glm::vec2 p) {
    return glm::clamp(p, glm::vec2(-MAXX, -MAXZ), glm::vec2(MAXX, MAXZ));
  }
  static float deltaTime();
  static float deltaTimeFactor();
  static void SetPause(bool pause);
  static bool IsPause();
  // Plays once at full 3D-less volume and records it for replays; pos is ignored.
  static void PlayRecordableAudioClip(const AudioClipPtr& clip, const glm::vec3& pos, float volume);
  // The user slot (0-3) steering figure `who`, or -1.
  int32_t ControllingUser(int32_t who) const;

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

  // --- Match controller: set-up, frame sequence, rules, clock ---------------
  MatchHud* hud = nullptr;
  float evalRun = 0.0f, evalCtrl = 0.0f, dribbel = 0.0f, timeBall = 0.0f, goalieDelay = 0.0f;
  // Set with goalieDelay by a shot; until the next frame's figures run the keeper does not
  // count it down, so both keepers start counting in the frame after the shot whatever
  // their place in the figure order.
  bool goalieDelayFresh = false;
  int32_t goalChearType = 0;
  bool isTutor = false, isFastGame = false, isSpace = false, isShootout = false, isSeason = false,
       isParty = false, isSkillgame = false;
  glm::vec3 touchEndNodeSpace{0.0f}, touchEndNodeSpaceSaved{0.0f};
  int32_t touchEndPassTo = -1;
  bool header = false;
  int32_t lastButtonPushed = 0;
  float lastButtonTime = 0.0f, throwinPassX = 0.0f, throwinPassZ = 0.0f;
  int32_t throwinPassTo = -1;
  std::string unlockAchievementAtNextKickoff;
  float deltaTimeForAnalyticsSum = 0.0f;
  int32_t deltaTimeForAnalyticsCount = 0;
  std::array<int32_t, 3> stat_score{}, stat_ball{}, stat_shots{}, stat_passes{}, stat_passok{},
      stat_corner{}, stat_penalty{};
  GameObject* mainCamera = nullptr;
  GameObject* cameraGoal1 = nullptr;
  GameObject* cameraGoal2 = nullptr;
  CameraMove* cameraMove = nullptr;
  float cameraShiftX = 0.0f;
  // Set by InitDistanceTable: distances then read as the table's cells would.
  bool distanceTableReady = false;
  AudioClipPtr audioClipCrowdExcite, audioClipWhistleEnd, audioClipCrowdFew, audioClipCrowdGoal,
      audioClipCrowdAuuu, audioClipCrowdDrums, audioClipCrowdSing, audioClipGlittergun;
  std::vector<AudioClipPtr> audioClipWhistle;
  AudioSource* audioSourceDance = nullptr;
  GameModeDefinition* defaultGameModeDefinition = nullptr;
  bool recordedFrame = false;
  bool userQuit = false;
  int32_t tutorShown = 0, easyShown = 0;
  int32_t skillgameNext = 1, skillgameLevel = 0, skillgameBall = 0, skillgameStep = 0;
  std::array<bool, 3> skillgameGoal{};
  bool skillgameStarted = false;
  Skillgame* skillgame = nullptr;                       // the current level; none after the last
  std::array<GameObject*, 9> skillgameBallPositions{};  // the level's ball places, in order
  std::array<Ball*, 3> skillBalls{};                    // the match ball and its two copies
  // Set by the scene builder: run the set-up when the scene starts. A bare
  // controller (test pitches) only holds the shared state.
  bool matchScene = false;
  // Match minutes per p.time, and the periods' start minutes.
  static constexpr std::array<float, 5> kMatchMinutes{4, 6, 8, 16, 2};
  static constexpr std::array<int32_t, 5> kPeriodStart{0, 45, 90, 105, 120};

  Game();
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Set-up, frame sequence (each frame step as its own operation).
  void Setup();
  void FrameSequence();
  void AfterFrame();
  void PlayWhistle(Whistle whistle);
  void PlayWhistle(Whistle whistle, const glm::vec3& point);
  void nextStep(int32_t& state);
  std::string getTimeAsString() const;
  int32_t getTimeAsInt() const;
  void RemoveDelegates();
  void OnPlayback(bool playbackMode);
  void OnControllerDisconnected();
  void OnShowInterstitial();
  bool countsForAchievements() const;
  Team teamOf(int32_t who) const;
  // The result so far: teams, score, statistics and mode, as handed over.
  MatchResult CurrentResult() const;
  // What the screens read of the match and the requests they send.
  MatchView& view() { return view_; }
  Stick* stickAt(int32_t who) const { return who >= 0 && who < 22 ? stick[who] : nullptr; }

  // Rules and restarts.
  void checkBall();
  void gameStarters();
  void handlePenalty();
  void prepareKickoff();
  void prepareGoalkick();
  void prepareCorner();
  void prepareThrowin();
  void preparePenalty();
  // True when the shoot-out is decided with scores apart; ends the match then.
  bool decideShootout();

  // Clock and periods.
  void preparePeriod();
  void updateTime();
  void endPeriodAndGame();

  // Camera.
  void moveCamera();

  // Distances and positions the rules share with the team AI.
  void InitDistanceTable();
  float distance(float x1, float z1, float x2, float z2) const;
  void RunToBase(int32_t who);
  float distToRunTo(int32_t who) const;

  // Control: who steers which figure. HasCtrl asks whether a user steers
  // figure `check`; with setCurrentJoypad it also makes that user's joypad
  // (or, for none, the neutral one) the current one. ControllingUser above
  // only asks.
  bool HasCtrl(int32_t check, bool setCurrentJoypad);
  bool HasPlayers(Team team) const;
  void SetCtrl(int32_t who, int32_t player, bool resetJoy);
  void SetCtrl(int32_t who, bool resetJoy);
  void SetCtrls(const std::vector<int32_t>& list);

  // The steps later parts fill in (team AI, control, dribbling, hints, skill
  // game). Each runs from its place in the frame sequence; until then they keep
  // the match going: figures obey runTo.
  void updateSticks();
  void changeControl();
  void getAutoRunTouch();
  void DribbelBall();
  void ShowTutor();
  void ShowEasyGameInfo();
  void prepareSkillgame();
  void showSkillgameInfo();
  void updateSkillgame();
  void setNextLevel(Skillgame* level);
  void showSkillgameResult();
  std::function<void(Game&)> updateSticksStep, changeControlStep, dribbelBallStep;
  // The skill game's steps; its library connects them (the match scene does).
  struct SkillgameSteps {
    std::function<void(Game&)> prepare, showInfo, update, showResult;
    std::function<void(Game&, Skillgame*)> setNextLevel;
  };
  SkillgameSteps skillgameSteps;

  // --- Intro ceremony (GameIntro.cpp) ---------------------------------------
  // One step of the ceremony each frame while intro != 0; skipped by button 0.
  void doIntro();
  // The two teams in two rows along z = -5 for the ceremony.
  void prepareStartup();
  // The team flags show the selected teams' logos (a team without one keeps the default).
  void ShowTeamFlags();
  // Fades a sprite, or an object's material, out in about half a second from
  // full opacity after waitTime seconds; then hides the sprite or deactivates go.
  Routine FadeOut(float waitTime, SpriteRenderer* sprite);
  Routine FadeOut(float waitTime, GameObject* go, Material* material);

  // --- Title celebration (GameCelebration.cpp) ------------------------------
  // After the final whistle of a match that won the user's team its
  // competition: confetti bursts along the stands in the winners' colours,
  // the crowd roars and sings, and the winners jump, until the trophy screen.
  // Seconds since that whistle; below 0 for every other match.
  float titleCelebration = -1.0f;
  int32_t titleBursts = 0, titleJumps = 0, titleCrowd = 0;  // how far it has got
  void startTitleCelebration();
  void titleCelebrationStep();
  // Played once at the origin and kept out of replays (ceremony, celebration).
  static void PlayUnrecordedAudioClip(const AudioClipPtr& clip);

  // --- Team AI: positions, pressing, winning the ball, on-ball play, restarts ---
  float distToBall(int32_t who) const;
  float dist2Sticks(int32_t who, int32_t other) const;
  float distToPos(int32_t who, const glm::vec3& pos) const;
  float angleDiff(int32_t who, const glm::vec3& p1, const glm::vec3& p2) const;
  // x * attackSign(who) grows toward the goal who's side attacks.
  float attackSign(int32_t who) const;
  void GameAI(int32_t who);
  void RunNoBall(int32_t who);
  void GoForBall();
  void Defend();
  void Intercept(int32_t who);
  int32_t RunWithBall(int32_t who);
  void DoShotPass(int32_t who, int32_t doPass);
  void DoHeaderShot(int32_t who);
  void RunReceive(int32_t who);
  void CheckGoalLine(int32_t who);
  void SpecialAI(int32_t who);

  // --- Human control (GameHumanControl.cpp) ----------------------------------
  // changeControl and getAutoRunTouch above are defined there too.
  bool CtrlUsed(int32_t who) const;
  int32_t HasBall() const;
  // The team-mate the holder's pass would reach along the joystick, or -1.
  int32_t StickOnUserPassline(int32_t who);
  // This frame's touches for the auto-run tap; the input service sets it (default: the device's).
  std::function<std::vector<TouchPoint>()> autoRunTouches;

 private:
  GameMatchView view_{*this};
  int fixedHook_ = -1;
  bool setupDone_ = false;
  int interstitialToken_ = 0;
  GameObject* location_ = nullptr;  // the chosen stadium
  int controllerToken_ = 0;
  // The match scene opened without the menus: the profile gets the skill
  // game's test settings (level Pro, one player) before the match reads it.
  // The only place the match writes the profile.
  void WriteProfileForSceneWithoutMenu(PlayerProfile& profile) const;
  void SetupStadium();
  void SetupFigures();
  void SendStartAnalytics();
  void StartMatch();
};
