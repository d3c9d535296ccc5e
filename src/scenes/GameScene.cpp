/*
 * Assembles the match scene in code and connects the match's service hooks to the application's
 * services. Build creates the objects in a fixed order, then hands the controller its ball,
 * cameras, HUD, fallback mode and sounds through its fields. A hook is filled just when it is
 * still empty, so one that a tool or test set beforehand stays in force. The hook lambdas look
 * their service up at the moment of the call and pass over one that is absent.
 */
#include "scenes/GameScene.h"

#include "scenes/BallLooks.h"
#include "scenes/Ceremony.h"
#include "scenes/TeamKits.h"

#include <string>

#include "competitions/SeasonManager.h"
#include "competitions/records/GameModeDefinition.h"
#include "control/JoypadInput.h"
#include "hud/Hud.h"
#include "match/Ball.h"
#include "match/CameraMove.h"
#include "match/FigureModel.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/MatchPhysics.h"
#include "match/MatchPitch.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "menus/MenuLayouts.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"
#include "scenes/Stadium.h"
#include "services/GameEngineAnalytics.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineGameCenter.h"
#include "services/GameEngineQuality.h"
#include "services/GameSounds.h"
#include "skillgame/SkillgameRules.h"

namespace {
// Never returns null, so callers store the result unchecked. When clipForField is set and has no
// clip for the name, the silent clip follows at once; GameSounds is asked only while that hook is
// unset.
AudioClipPtr Clip(std::string_view field) {
  if (GameScene::clipForField) {
    if (AudioClipPtr c = GameScene::clipForField(field)) return c;
  } else if (AudioClipPtr c = GameSounds::ForField(field)) {
    return c;
  }
  auto c = std::make_shared<AudioClip>();
  c->name = std::string(field);
  c->samples().assign(441, 0.0f);
  return c;
}

// Where the match camera glides after a goal. It keeps its narrow view, so
// the placement stands far back: the goal and the scorers' corner of the
// pitch (x = +-37.5, z = -10) both in the picture.
GameObject* GoalCamera(World& world, const char* name, float side) {
  GameObject* o = world.CreateObject(name);
  // The sign of side mirrors the pair: -1 stands at (-20, 14, -45) and looks at (-40, 1, -5), +1
  // has the same figures with x positive. The position is set first because LookAt aims from where
  // the object stands.
  o->transform().setPosition({side * 20.0f, 14.0f, -45.0f});
  o->transform().LookAt({side * 40.0f, 1.0f, -5.0f});
  o->AddComponent<Camera>()->fieldOfView = 30.0f;
  return o;
}

// Built on the first call and kept for the life of the process, so the pointer Build gives the
// controller outlasts the scene. Each later match gets the same object, and a change made to it
// would carry over.
GameModeDefinition& FallbackMode() {
  static GameModeDefinition mode = [] {
    GameModeDefinition m;
    m.assetName = "GameModeSkillgame";
    m.gameMode = GameMode::Skillgame;
    m.gameSettingsStorageKeyPrefix = "Skillgame";
    return m;
  }();
  return mode;
}
}  // namespace

namespace GameScene {
void Build(World& world) {
  MatchPhysics::Apply(world);
  // The menu stack the overlay opens its dialogs and menus on.
  MenuLayouts::CreateMenuScene();
  // Devices are read into the joypads before the match looks at them.
  world.CreateObject("JoypadInput")->AddComponent<JoypadInput>();
  // The controller next: its set-up runs before the other objects start.
  GameObject* gameObject = world.CreateObject("Game");
  Game* game = gameObject->AddComponent<Game>();
  // After the controller, so the figures exist when the kits are painted.
  gameObject->AddComponent<TeamKits>();

  Stadium::BuildLight(world);
  Stadium::BuildLocations(world);
  MatchPitch::BuildLawn();
  world.CreateObject("Recorder")->AddComponent<Recorder>();
  GameObject* hud = world.CreateObject("Hud");
  hud->AddComponent<Hud>();
  hud->AddComponent<Joypad>();
  FigureModel::BuildFigure("Strallik");
  Ball* ball = MatchPitch::BuildBall();
  BallLooks::Add(ball->gameObject(), MatchPhysics::kBallRadius);
  Ceremony::Build(world);

  GameObject* cam = world.CreateObject("Main Camera");
  cam->AddComponent<Camera>()->fieldOfView = 10.0f;
  auto* move = cam->AddComponent<CameraMove>();
  // The starting place comes from the CameraMove added just above, which keeps the two in
  // agreement; aiming has to follow the move.
  cam->transform().setPosition(move->basePos);
  cam->transform().LookAt({0.0f, 0.0f, 2.0f});

  // These fields are filled after AddComponent has returned, so code the controller runs while
  // being added cannot see them yet.
  game->matchScene = true;
  SkillgameRules::Attach(*game);
  game->ball = ball;
  game->mainCamera = cam;
  game->cameraGoal1 = GoalCamera(world, "CameraGoal1", -1.0f);
  game->cameraGoal2 = GoalCamera(world, "CameraGoal2", 1.0f);
  game->hud = hud->GetComponent<MatchHud>();
  game->defaultGameModeDefinition = &FallbackMode();
  game->audioClipCrowdExcite = Clip("audioClipCrowdExcite");
  game->audioClipWhistleEnd = Clip("audioClipWhistleEnd");
  game->audioClipCrowdFew = Clip("audioClipCrowdFew");
  game->audioClipCrowdGoal = Clip("audioClipCrowdGoal");
  game->audioClipCrowdAuuu = Clip("audioClipCrowdAuuu");
  game->audioClipCrowdDrums = Clip("audioClipCrowdDrums");
  game->audioClipCrowdSing = Clip("audioClipCrowdSing");
  game->audioClipGlittergun = Clip("audioClipGlittergun");
  // With the hook set, fields audioClipWhistle0 to audioClipWhistle3 are asked for and each adds
  // an entry, silent if need be. Without it the whole list is replaced by the one from GameSounds.
  if (GameScene::clipForField)
    for (int i = 0; i < 4; ++i)
      game->audioClipWhistle.push_back(Clip("audioClipWhistle" + std::to_string(i)));
  else
    game->audioClipWhistle = GameSounds::Whistles();
  game->audioSourceDance = gameObject->AddComponent<AudioSource>();
  game->audioSourceDance->clip = Clip("audioSourceDance");
  game->audioSourceDance->loop = true;
  // Each clip is matched to its ball field by name, so a name added to this list also needs a line
  // of its own in the body, or its clip is dropped.
  for (const char* n : {"audioClipBallKick", "audioClipBallBounce", "audioClipBallPole",
                        "audioClipBallNet", "audioClipBallStop"}) {
    AudioClipPtr c = Clip(n);
    std::string_view f(n);
    if (f == "audioClipBallKick") ball->audioClipBallKick = c;
    if (f == "audioClipBallBounce") ball->audioClipBallBounce = c;
    if (f == "audioClipBallPole") ball->audioClipBallPole = c;
    if (f == "audioClipBallNet") ball->audioClipBallNet = c;
    if (f == "audioClipBallStop") ball->audioClipBallStop = c;
  }
  // The lambdas from here on capture nothing, so they hold no pointer into this world and can stay
  // set for the next match.
  if (!MatchServices::stopMenuMusic)
    MatchServices::stopMenuMusic = [] {
      if (GameEngineAudio* a = GameEngineAudio::Instance()) a->StopBackgroundMusic();
    };
  if (!MatchServices::attachAudioListener)
    MatchServices::attachAudioListener = [](GameObject* listener) {
      if (GameEngineAudio* a = GameEngineAudio::Instance()) {
        a->SetAudioListener(listener);
        a->SetBackGroundMusicVolume(1.0f, 0.0f);
      }
    };
  // Without a quality service the match is told level 0.
  if (!MatchServices::qualityLevel)
    MatchServices::qualityLevel = [] {
      GameEngineQuality* q = GameEngineQuality::Instance();
      return q ? q->GetQualityLevel() : 0;
    };
  if (!MatchServices::logEvent)
    MatchServices::logEvent = [](const MatchServices::Event& e) {
      GameEngineAnalytics* a = GameEngineAnalytics::Instance();
      if (!a) return;
      // One non-empty text is enough for the longer call; an event with an action but no label
      // sends the label as an empty string.
      if (e.action.empty() && e.label.empty())
        a->LogEvent(e.name, e.data);
      else
        a->LogEvent(e.name, e.data, e.action, e.label);
    };
  if (!MatchServices::matchEnded)
    MatchServices::matchEnded = [](const MatchResult& result) {
      if (SeasonManager* sm = SeasonManager::Instance()) sm->RecordMatchResult(result);
    };
  if (!MatchServices::knockoutPhase)
    MatchServices::knockoutPhase = [](const SeasonDefinition& season, const TeamDefinition* team) {
      SeasonManager* sm = SeasonManager::Instance();
      return sm && sm->isKOPhase(season, team);
    };
  if (!MatchServices::competitionWon)
    MatchServices::competitionWon = [](const MatchResult& result) {
      // Asked right after the result went in: the competition is over, and first place is ours.
      SeasonManager* sm = SeasonManager::Instance();
      const SeasonDefinition* season =
          result.gameMode ? result.gameMode->seasonDefinition : nullptr;
      // A result without a season, or with a winner other than 1, answers false here, before the
      // table is looked at.
      if (!sm || !season || !result.season || result.winner != 1) return false;
      // The rank is read only once the season is finished. Where isEM holds, first place alone
      // does not count: the knockout phase must have been reached as well.
      return sm->isSeasonFinished(*season) && sm->getSeasonLastFinishingRank(*season) == 1 &&
             (!season->isEM() || sm->qualifiedForKOphase(*season));
    };
  if (!MatchServices::partyGoal)
    MatchServices::partyGoal = [](const MatchResult&, int32_t team) {
      PlayerProfile* profile = PlayerProfile::Instance();
      if (!profile || !profile->partyPlayer) return;
      // Team 1 counts as true, any other number as false. The save follows each counted goal
      // rather than waiting for the end of the match.
      profile->partyPlayer->CountGoal(team == 1);
      GameStore::Save();
    };
  if (!MatchServices::unlockAchievement)
    MatchServices::unlockAchievement = [](const std::string& id) {
      if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance()) gc->UnlockAchievement(id);
    };
}
}  // namespace GameScene

// Has to run before the scene is loaded by its name; the objects are made when the lambda runs.
void RegisterGameScene() {
  World::RegisterScene("Game", [](World& w) { GameScene::Build(w); });
}
