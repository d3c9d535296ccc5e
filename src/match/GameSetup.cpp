// The match controller's set-up at scene start, its frame sequence, whistles,
// notifications, replay switch and the small helpers other parts share.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngine.h"
#include "match/Ball.h"
#include "match/CameraMove.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Joypad.h"
#include "match/Location.h"
#include "match/MatchHud.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/util/MathUtil.h"
#include "profile/PlayerProfile.h"

namespace {
// Formation for the side defending x < 0: x, z and role per index.
struct FormationPoint {
  // Index 0 is the keeper, 1 to 4 defend, 5 to 7 are midfield and 8 to 10 attack. The restarts use
  // these indexes as fixed numbers, with 11 added for team 2, so the rows of the table cannot be
  // reordered freely.
  float x, z;
  Game::Role role;
};
constexpr FormationPoint kFormation[11] = {
    {-44.0f, 0.0f, Game::Role::Goal}, {-27.5f, -16.0f, Game::Role::Def},
    {-30.0f, -5.0f, Game::Role::Def}, {-30.0f, 5.0f, Game::Role::Def},
    {-27.5f, 16.0f, Game::Role::Def}, {-17.5f, -14.0f, Game::Role::Mid},
    {-15.0f, 0.0f, Game::Role::Mid},  {-17.5f, 14.0f, Game::Role::Mid},
    {-5.0f, -12.5f, Game::Role::Off}, {-5.0f, 0.0f, Game::Role::Off},
    {-5.0f, 12.5f, Game::Role::Off},
};
// Five figures per team, keepers included.
constexpr int kSpaceActive[] = {0, 2, 3, 8, 9, 11, 13, 14, 19, 20};
// Five of team 1 without a keeper, against the keeper and two defenders of team 2.
constexpr int kTutorActive[] = {5, 6, 8, 9, 10, 11, 13, 14};

template <size_t N>
bool In(const int (&list)[N], int v) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

int MatchMinutes(int timeIndex) {
  // The clamp keeps a setting outside 0 to 4 from reading past the table.
  return static_cast<int>(Game::kMatchMinutes[std::clamp(timeIndex, 0, 4)]);
}

void SetLocation(const char* label) {
  if (GameEngine* e = GameEngine::Instance()) e->location = label;
}
}  // namespace

glm::vec2 GameFormationPoint(int index, bool space);

glm::vec2 GameFormationPoint(int index, bool space) {
  // The index has to be 0 to 10, as it is not checked. With space set the keeper stands half a
  // unit further out of his goal.
  const FormationPoint& f = kFormation[index];
  return {index == 0 && space ? -43.5f : f.x, f.z};
}

Game::Role GameFormationRole(int index);
Game::Role GameFormationRole(int index) {
  return kFormation[index].role;
}

Game::Game() = default;

void Game::Awake() {
  recordedFrame = false;
}

void Game::Start() {
  if (matchScene) Setup();
}

void Game::Update() {
  // setupDone_ stays false when Setup gives up early, so a match that could not be built does not
  // run any frames.
  if (setupDone_) FrameSequence();
}

void Game::LateUpdate() {
  if (setupDone_) AfterFrame();
}

// --- Set-up --------------------------------------------------------------------

void Game::Setup() {
  // 1. The recorder and the input.
  if (GameObject* r = GameObject::Find("Recorder")) recorder = r->GetComponent<Recorder>();
  if (GameObject* h = GameObject::Find("Hud")) {
    joypad = h->GetComponent<Joypad>();
    if (!hud) hud = h->GetComponent<MatchHud>();
  }
  if (hud) hud->match = &view_;
  // 2. Services ready, menu music off.
  GameEngine::Instance();
  MatchServices::StopMenuMusic();
  // 3. Notifications.
  RemoveDelegates();
  // Old subscriptions were dropped just above, so a repeated set-up does not get each notice
  // twice.
  interstitialToken_ =
      MatchServices::onShowInterstitial.Subscribe([this] { OnShowInterstitial(); });
  controllerToken_ =
      MatchServices::onControllerDisconnected.Subscribe([this] { OnControllerDisconnected(); });
  // 4. The profile.
  PlayerProfile* profile = PlayerProfile::Instance();
  SetLocation("Game");
  hasCtrl.fill(-1);
  // 5. Opened on its own.
  if (!profile->selectedGameModeDefinition) {
    // Without a chosen mode the scene was not entered through the menu, so playable values are
    // written first. This has to happen before the settings are read.
    WriteProfileForSceneWithoutMenu(*profile);
    skipIntro = true;
  }
  // Read once: the match plays from these settings and never writes the profile.
  settings = MatchSettings::Read(*profile);
  // The joypad gets a pointer into this object's settings, not a copy, so later changes such as
  // the default teams reach it too.
  if (joypad) joypad->settings = &*settings;
  const GameModeDefinition* g = settings->selectedGameModeDefinition;
  if (!g) {
    Log::Error("Game: no game mode to play (content missing); the match does not start");
    return;
  }
  // 6. Mode flags and the start events.
  isTutor = g->gameMode == GameMode::Tutorial;
  isFastGame = g->gameMode == GameMode::QuickGame;
  isSpace = g->gameMode == GameMode::Space;
  isShootout = g->gameMode == GameMode::Shootout;
  isSeason = g->gameMode == GameMode::Season;
  isParty = g->partyMode;
  isSkillgame = g->gameMode == GameMode::Skillgame;
  isMultiplayer = settings->players > 1;
  // True only when a recorder was found, which is why code guarded by this flag uses recorder
  // without a null test.
  isRecordingSupported = g->recordingSupported && recorder;
  SendStartAnalytics();
  // Hands clips to the recorder through a callback that holds the bare pointer. OnDestroy clears
  // it again.
  if (isRecordingSupported)
    recordAudioClip = [r = recorder](const AudioClipPtr& clip, float volume) {
      r->RecordAudioClip(clip, volume);
    };
  // 7.
  if (isTutor || isShootout || isSkillgame) skipIntro = true;
  // 8. Teams: without a choice, the content's first two.
  if (!settings->selectedTeam1) {
    if (profile->teamDefinitions.size() < 2) {
      Log::Error("Game: fewer than two teams in the content; the match does not start");
      return;
    }
    settings->selectedTeam1 = profile->teamDefinitions[0];
    settings->selectedTeam2 = profile->teamDefinitions[1];
  }
  // With only the first team chosen, it plays against itself.
  if (!settings->selectedTeam2) settings->selectedTeam2 = settings->selectedTeam1;
  // 9-12.
  SetupStadium();
  SetupFigures();
  if (GameObject* b = GameObject::Find("Ball")) ball = b->GetComponent<Ball>();
  if (!ball) {
    Log::Error("Game: the scene has no ball; the match does not start");
    return;
  }
  if (mainCamera) cameraMove = mainCamera->GetComponent<CameraMove>();
  // The camera starts higher and further back than its base position, by a factor of 1.4.
  if (cameraMove)
    mainCamera->transform().setPosition(
        {0.0f, 1.4f * cameraMove->basePos.y, 1.4f * cameraMove->basePos.z});
  if (cameraMove && location_) {
    // The chosen stadium's edges stop the camera.
    cameraMove->maxLeft = location_->FindChild("maxLeft");
    cameraMove->maxRight = location_->FindChild("maxRight");
    cameraMove->maxBottom = location_->FindChild("maxBottom");
    cameraMove->maxTop = location_->FindChild("maxTop");
  }
  if (cameraGoal1) cameraGoal1->SetActive(false);
  if (cameraGoal2) cameraGoal2->SetActive(false);
  // 13. Team strengths.
  static constexpr float kBase[4] = {0.2f, 0.25f, 0.38f, 0.5f};
  // Both teams share the base value of the level, and each rating adds up to 0.6 at 100: level 1
  // with a rating of 50 gives 0.25 + 0.3 = 0.55. Slot 0 is not used, so a team's number is its
  // index.
  const float b = kBase[std::clamp(settings->level, 0, 3)];
  const TeamDefinition* teams[3] = {nullptr, settings->selectedTeam1, settings->selectedTeam2};
  for (int t = 1; t <= 2; ++t) {
    pref_goalie[t] = b + teams[t]->goal / 100.0f * 0.6f;
    pref_defense[t] = b + teams[t]->defense / 100.0f * 0.6f;
    pref_offense[t] = b + teams[t]->offense / 100.0f * 0.6f;
  }
  // 14. Overtime.
  overtime = false;
  // A quick game goes to overtime unless it is a party game. In a season the knock-out phase
  // decides.
  if (isFastGame && !isParty) overtime = true;
  if (isSeason && g->seasonDefinition)
    overtime = MatchServices::KnockoutPhase(*g->seasonDefinition, settings->selectedTeam1);
  // 15. Sound.
  MatchServices::AttachAudioListener(gameObject());
  // 16.
  for (auto* a : {&stat_score, &stat_ball, &stat_shots, &stat_passes, &stat_passok, &stat_corner,
                  &stat_penalty})
    a->fill(0);
  intro = 1;
  // The shorter the match, the faster the clock: 3 minutes give a step of 30.
  timeStep = 90.0f / MatchMinutes(settings->time);
  InitDistanceTable();
  preparePeriod();
  if (hud) hud->ShowPenaltyScore(false);
  // 17.
  if (isSkillgame) {
    prepareSkillgame();
  } else if (isShootout) {
    // An odd number, so that preparePenalty lets team 1 shoot first.
    period = 5;
    preparePenalty();
    if (hud) hud->ShowPenaltyScore(true);
    shootout = 1;
    // The base spot is overwritten as well, since the skipped intro below places the figures on
    // basePos and would otherwise undo the penalty line-up.
    for (Stick* s : stick) s->pos3d = s->basePos = s->runTo;
  } else {
    prepareKickoff();
  }
  // 18.
  if (skipIntro) {
    // The kick-off is already prepared, so without the ceremony the figures only need to be put on
    // their base spots.
    intro = 0;
    for (Stick* s : stick) s->pos3d = s->basePos;
  }
  // The flags belong to the ceremony: a mode without one (five-a-side too) hides them.
  if (intro == 0)
    for (const char* n : {"TeamFlagLeft", "TeamFlagRight"})
      if (GameObject* o = GameObject::Find(n)) o->SetActive(false);
  // 19. What replays show.
  if (isRecordingSupported) {
    // The ragdoll parts are added one by one, and a figure without an animated character has none
    // to add.
    for (Stick* s : stick)
      if (s->animatedCharacter)
        for (Rigidbody* rb : s->animatedCharacter->ragdollBodyParts)
          recorder->AddObject(rb->gameObject(), RecordObject::RecordDefaults);
    // The ball also has its physics saved, so that it can roll on with its old motion after a
    // replay.
    recorder->AddObject(ball->gameObject(), RecordObject::RecordPosition |
                                                RecordObject::RecordRotation |
                                                RecordObject::SavePhysics);
    recorder->AddObject(ball->shadow1, RecordObject::RecordDefaults);
    recorder->AddObject(ball->shadow2, RecordObject::RecordDefaults);
    recorder->AddObject(mainCamera, RecordObject::RecordDefaults);
  }
  // 20. Interstitial adverts are not shown on this build.
  if (World* w = World::current())
    fixedHook_ = w->AddFixedStepHook([this](float) {
      // Dribbling runs with the physics steps and not with the frames. During a replay it stops,
      // as it would disturb the replayed ball.
      if (setupDone_ && !playbackModeActive) DribbelBall();
    });
  // Set last, because the frame methods and the hook take it as the sign that ball, sticks and
  // settings are there.
  setupDone_ = true;
}

void Game::WriteProfileForSceneWithoutMenu(PlayerProfile& profile) const {
  Log::Info("*** test without menu ***");
  // Takes the first mode with this word in its asset name, then falls back to the default. If that
  // is missing too, the mode stays null and Setup stops with its error.
  for (GameModeDefinition* g : profile.gameModeDefinitions)
    if (g->assetName.find("Skillgame") != std::string::npos) {
      profile.selectedGameModeDefinition = g;
      break;
    }
  if (!profile.selectedGameModeDefinition)
    profile.selectedGameModeDefinition = defaultGameModeDefinition;
  profile.demo = false;
  profile.level = 3;
  profile.autoRun = false;
  profile.time = 0;
  profile.players = 1;
  profile.playersTeam[0] = GameTeam::Team1;
}

// Picks the stadium, hides the others, and replaces its single pitch picture by a grid of 20 by 10
// tiles with the same look.
void Game::SetupStadium() {
  const TeamDefinition* home =
      settings->homeMatch ? settings->selectedTeam1 : settings->selectedTeam2;
  // The home team's number is folded onto stadiums 1 to 5: 7 gives 7 % 5 + 1 = 3. Without a home
  // team it is 1, and two modes have their own fixed stadium.
  const int n = isSkillgame ? 10 : isSpace ? 0 : (home ? home->no % 5 + 1 : 1);
  GameObject* locations = GameObject::Find("Locations");
  if (!locations) return;
  GameObject* chosen = nullptr;
  for (GameObject* child : locations->children()) {
    Location* loc = child->GetComponent<Location>();
    if (!loc) continue;
    if (loc->no != n) {
      child->SetActive(false);
    } else {
      chosen = child;
    }
  }
  if (!chosen) return;
  location_ = chosen;
  // The first child carries the picture, or the location itself when it has no children.
  GameObject* picture = chosen->children().empty() ? chosen : chosen->children().front();
  auto* sprite = picture->GetComponent<SpriteRenderer>();
  if (!sprite) return;
  // Hidden because the tiles take its place. They hang under Locations and not under the picture,
  // so they stay visible.
  picture->SetActive(false);
  const glm::vec3 scale = picture->transform().localScale();
  const float W = sprite->size.x * scale.x, H = sprite->size.y * scale.y;
  const float y = picture->transform().position().y;
  const glm::vec4 uv = sprite->uvRect;
  // Tiles keep the picture's look; uvRect counts y from the top, the pitch's j from -z.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 10; ++j) {
      GameObject* tile =
          GameObject::Create("Field." + std::to_string(i) + "." + std::to_string(j), locations);
      // Places the tile's centre so that the grid is centred on 0: with W = 100 the first column
      // is at 2.5 - 50 = -47.5.
      tile->transform().setPosition({W / 20 * (i + 0.5f) - W / 2, y, H / 10 * (j + 0.5f) - H / 2});
      // Lays the tile flat on the ground.
      tile->transform().setRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
      // Slightly larger than its cell, so neighbours overlap a little and leave no gap.
      tile->transform().setLocalScale(scale + glm::vec3(0.01f));
      auto* t = tile->AddComponent<SpriteRenderer>();
      t->texture = sprite->texture;
      t->color = sprite->color;
      t->sortingOrder = sprite->sortingOrder;
      t->depthTest = sprite->depthTest;
      t->size = {sprite->size.x / 20, sprite->size.y / 10};
      // j = 0 lies at -z and takes the lowest row of the picture, nine tenths down; j = 9 takes
      // the top row.
      t->uvRect = {uv.x + uv.z / 20 * i, uv.y + uv.w / 10 * (9 - j), uv.z / 20, uv.w / 10};
    }
}

void Game::SetupFigures() {
  GameObject* tmpl = GameObject::Find("Strallik");
  Stick* first = tmpl ? tmpl->GetComponent<Stick>() : nullptr;
  if (!first) {
    Log::Error("Game: the scene has no figure template \"Strallik\"");
    return;
  }
  // The template itself becomes the first figure. The clones are made before any figure is given
  // its own values, so they all start from the plain template.
  stick[0] = first;
  for (int a = 1; a < 22; ++a)
    stick[a] = GameObject::Instantiate(tmpl, tmpl->parent())->GetComponent<Stick>();
  for (int a = 0; a < 22; ++a) {
    Stick* s = stick[a];
    s->KI = a;
    // Start values from 0 to 0.315 keep the figures out of step with one another.
    s->life = s->timerEvalRun = 0.015f * a;
    s->team = a <= 10 ? Team::Team1 : Team::Team2;
    s->rot3d = a <= 10 ? 0.0f : 180.0f;
    s->game = this;
    s->joypad = joypad;
    s->gameObject()->setName(std::string("Strallik/") + (a <= 10 ? "Team1" : "Team2") +
                             "/KI:" + std::to_string(a));
    s->doStand();
    // Figures not needed in a mode are created all the same and only switched off, so loops over
    // the 22 sticks need no gaps.
    s->active = isSpace       ? In(kSpaceActive, a)
                : isTutor     ? In(kTutorActive, a)
                : isSkillgame ? a == 9
                              : true;
    if (!s->active) s->gameObject()->SetActive(false);
    if (isRecordingSupported) {
      recorder->AddObject(s->gameObject(), RecordObject::RecordDefaults);
      recorder->AddObject(s->visualParts, RecordObject::RecordDefaults);
      // The markers need less than a figure: position, rotation and whether the sprite is shown.
      const uint32_t marker = RecordObject::RecordPosition | RecordObject::RecordRotation |
                              RecordObject::RecordSpriteRendererActive;
      recorder->AddObject(s->arrow, marker);
      recorder->AddObject(s->control, marker);
    }
  }
}

void Game::SendStartAnalytics() {
  const GameModeDefinition* g = settings->selectedGameModeDefinition;
  auto play = [](const std::string& type) {
    MatchServices::LogEvent("Game Play", {{"Type", type}}, "Play", type);
  };
  if (isFastGame)
    play(isParty                 ? "Quick Game Party"
         : settings->players < 2 ? "Quick Game"
                                 : "Quick Game Multiplayer");
  if (isTutor) play("Tutorial");
  if (isShootout) play("Shootout");
  if (isSkillgame) play("Skillgame");
  // These are separate tests, so a season that fits more than one kind reports an event for each.
  if (isSeason && g->seasonDefinition) {
    if (g->seasonDefinition->isEM()) play("EM");
    if (g->seasonDefinition->isLeague) play("League");
    if (g->seasonDefinition->isSeason) play("Season");
  }
  if (isFastGame || isTutor || isSeason) {
    static const char* kLevel[4] = {"Easy", "Normal", "Hard", "Pro"};
    MatchServices::LogEvent("Game Settings",
                            {{"Running", settings->autoRun ? "Automatic" : "Manual"},
                             {"Time", std::to_string(MatchMinutes(settings->time)) + " min"},
                             {"Difficulty", kLevel[std::clamp(settings->level, 0, 3)]},
                             {"Players", std::to_string(settings->players) + " players"}});
  }
}

// --- Frame sequence ------------------------------------------------------------

void Game::FrameSequence() {
  // The three timers run on even during the intro and a replay, because they are advanced before
  // the early returns.
  const float dt = deltaTime();
  timer += dt;
  timerSound += dt;
  timeSincePrepareKickoff += dt;
  if (settings->autoRun) {
    if (joypad) joypad->showControls = false;
    // Comes before the code that reads the joypad, so the automatic input counts in the same
    // frame.
    getAutoRunTouch();
  }
  if (intro != 0) {
    doIntro();
    return;
  }
  // The skill game has its own rules and skips the referee, the penalty handling and the recording
  // below.
  if (isSkillgame) {
    showSkillgameInfo();
    moveCamera();
    updateSkillgame();
    return;
  }
  if (playbackModeActive) return;
  if (isTutor)
    ShowTutor();
  else if (settings->level == 0 && !isShootout)
    ShowEasyGameInfo();
  // The order matters: gameStarters clears an old stop before checkBall looks for a new one, and
  // handlePenalty needs the goal or out that checkBall has just found.
  moveCamera();
  gameStarters();
  checkBall();
  changeControl();
  handlePenalty();
  updateSticks();
  updateTime();
  endPeriodAndGame();
  // The first second after a kick-off is set up is left out of the recording, as the figures are
  // still being moved to their places.
  if (isRecordingSupported && !IsPause() && timeSincePrepareKickoff >= 1.0f) {
    recordedFrame = true;
    recorder->Record(time, dt);
  }
}

void Game::AfterFrame() {
  // The recorder moves on only after a frame that was really recorded, and in LateUpdate, when the
  // updates of that frame are over.
  if (recordedFrame && isRecordingSupported) {
    recordedFrame = false;
    recorder->RecordNextFrame();
  }
}

// --- Whistles, sounds ------------------------------------------------------------

void Game::PlayWhistle(Whistle whistle) {
  PlayWhistle(whistle, glm::vec3(0.0f));
}

void Game::PlayWhistle(Whistle whistle, const glm::vec3& point) {
  switch (whistle) {
    case Whistle::KickOff:
      if (!audioClipWhistle.empty()) PlayRecordableAudioClip(audioClipWhistle[0], point, 1.0f);
      break;
    case Whistle::Intervention: {
      if (audioClipWhistle.empty()) break;
      const int n = static_cast<int>(audioClipWhistle.size());
      // The kick-off whistle is the fall-back. With three or more clips one of the others is used
      // about nine times in ten.
      size_t k = 0;
      // With fewer than three whistles there is no other one to pick.
      if (rnd(0, 100) < 90 && n > 2) k = static_cast<size_t>(rnd(1, n - 1));
      PlayRecordableAudioClip(audioClipWhistle[k], point, 1.0f);
      break;
    }
    case Whistle::GameEnd:
      PlayRecordableAudioClip(audioClipWhistleEnd, point, 1.0f);
      break;
  }
}

// --- Notifications, replays --------------------------------------------------------

void Game::RemoveDelegates() {
  if (interstitialToken_) MatchServices::onShowInterstitial.Unsubscribe(interstitialToken_);
  if (controllerToken_) MatchServices::onControllerDisconnected.Unsubscribe(controllerToken_);
  // A token of 0 means not subscribed, so a second call does nothing.
  interstitialToken_ = controllerToken_ = 0;
}

void Game::OnDestroy() {
  RemoveDelegates();
  // The callback holds a pointer to the recorder and must not be called once the scene is gone.
  if (isRecordingSupported) recordAudioClip = nullptr;
  if (fixedHook_ >= 0)
    if (World* w = World::current()) w->RemoveFixedStepHook(fixedHook_);
  // The hook captures this object, so it is removed before the object goes. The value -1 marks
  // that none is set.
  fixedHook_ = -1;
}

void Game::OnControllerDisconnected() {
  if (hud)
    hud->ShowTutorDialog("CONTROLLER DISCONNECTED",
                         "Please reconnect the controller and continue with OK.", false);
}

void Game::OnShowInterstitial() {
  Log::Info("+++ will show ads");
  if (hud) hud->ShowPauseMenu(true);
}

void Game::OnPlayback(bool playbackMode) {
  if (playbackMode) {
    // The live poses are saved first, before sticks and ball switch to replay and their state
    // changes.
    if (recorder) recorder->SaveObjects();
    for (Stick* s : stick)
      if (s) s->OnPlayback(true);
    if (ball) ball->OnPlayback(true);
    if (audioSourceDance) audioSourceDance->Stop();
  } else {
    // Bodies first leave their kinematic replay state: a kinematic body
    // would drop the velocities restored into it.
    for (Stick* s : stick)
      if (s) s->OnPlayback(false);
    if (ball) ball->OnPlayback(false);
    if (recorder) recorder->RestoreObjects();
  }
  // Switched last, after both directions have finished moving the objects over.
  playbackModeActive = playbackMode;
}

// --- Helpers ----------------------------------------------------------------------

void Game::nextStep(int32_t& state) {
  // Steps a counter such as 2 to 3 and restarts the timer, so the new step measures its own time
  // from 0.
  ++state;
  timer = 0.0f;
}

namespace {
// The stopwatch (sixtieths) in whole hundredths, cut: 83.456 s is 8345. The
// shown and the submitted time both come from here, so they always agree; the
// small allowance keeps an exact hundredth such as 63/60 s = 1.05 s from
// falling to 1.04 through the division.
int64_t StopwatchHundredths(float sixtieths) {
  // Written as a negated comparison so that a value that is not a number gives 0 as well.
  if (!(sixtieths > 0.0f)) return 0;
  const double h = std::floor(static_cast<double>(sixtieths) * 5.0 / 3.0 + 1e-6);
  // Capped at the largest 32-bit value, so the cast in getTimeAsInt cannot overflow.
  return h < 2147483647.0 ? static_cast<int64_t>(h) : 2147483647;
}
}  // namespace

std::string Game::getTimeAsString() const {
  const int64_t h = StopwatchHundredths(time);
  char buf[32];
  // 8345 hundredths become 83.45; the padding keeps 105 as 1.05 and not 1.5.
  std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(h / 100),
                static_cast<long long>(h % 100));
  return buf;
}

int32_t Game::getTimeAsInt() const {
  return static_cast<int32_t>(StopwatchHundredths(time));
}

bool Game::countsForAchievements() const {
  // A match still counts when settings is empty, as only an actual demo setting rules it out.
  return !(settings && settings->demo) && !isTutor && !isShootout && !isParty && !isMultiplayer &&
         !isSkillgame;
}

Game::Team Game::teamOf(int32_t who) const {
  // An index of -1, meaning nobody, and anything else outside 0 to 21 belongs to no team.
  if (who < 0 || who > 21) return Team::NotSet;
  return who <= 10 ? Team::Team1 : Team::Team2;
}
