// The match clock, periods with stoppage and overtime, the break and the
// hand-off of the result at the final whistle.
#include <algorithm>
#include <cmath>

#include "competitions/records/GameModeDefinition.h"
#include "engine/GameEngine.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/MatchHud.h"
#include "match/MatchServices.h"
#include "match/Stick.h"
#include "profile/Defs.h"
#include "profile/PlayerProfile.h"

// Declared here rather than through a header, so a changed parameter list in the definitions shows
// up only at link time.
glm::vec2 GameFormationPoint(int index, bool space);
Game::Role GameFormationRole(int index);

// Moves the match on by one period; code after the increment sees the new number. It leaves start
// and end alone: endPeriodAndGame clears those afterwards.
void Game::preparePeriod() {
  intro = 0;
  if (period == 0) intro = isTutor || isSpace || isSkillgame ? 0 : 1;
  // Read before the increment, so period 0 takes entry 0. The clock counts 3600 units a minute,
  // and setting it anew drops the stoppage time the last period ran over.
  if (period <= 4) time = kPeriodStart[std::max(period, 0)] * 3600.0f;
  ++period;
  side = period % 2 == 1 ? -1 : 1;
  if (joypad) joypad->Reset();
  timeAdd = 0;
  for (int i = 0; i <= 10; ++i) {
    const float fi = static_cast<float>(i);
    if (isSpace && period == 1) {
      stick[i]->pos3d = {-1.8f - 0.45f * fi, 0.0f, fi};
      stick[i + 11]->pos3d = {1.8f + 0.45f * fi, 0.0f, -fi};
    } else {
      stick[i]->pos3d = {11.85f, 0.0f, -42.5f - fi};
      stick[i + 11]->pos3d = {-11.85f, 0.0f, -45.0f - fi};
    }
  }
  const float fs = static_cast<float>(side);
  for (int i = 0; i <= 10; ++i) {
    // Roles are set in period 1 only, ahead of the speed loop below, which reads them.
    if (period == 1) {
      stick[i]->setRole(GameFormationRole(i));
      stick[i + 11]->setRole(GameFormationRole(i));
    }
    const glm::vec2 p = GameFormationPoint(i, isSpace);
    // Index 0 of each side runs exactly to its point; the others get up to 2 units of scatter in
    // runTo, while basePos stays exact. In period 1 side is -1, so team 1 is based at +p.x and
    // team 2 at -p.x.
    const float e = i == 0 ? 0.0f : 2.0f;
    const float r1 = CCRANDOM_MINUS1_1(), r2 = CCRANDOM_MINUS1_1();
    const float r3 = CCRANDOM_MINUS1_1(), r4 = CCRANDOM_MINUS1_1();
    stick[i]->runTo = {-p.x * fs + e * r1, 0.0f, p.y + e * r2};
    stick[i + 11]->runTo = {p.x * fs + e * r3, 0.0f, p.y + e * r4};
    stick[i]->basePos = {-p.x * fs, 0.0f, p.y};
    stick[i + 11]->basePos = {p.x * fs, 0.0f, p.y};
  }
  const int level = settings ? settings->level : 1;
  // A defender with pref_defense 0.5 gets 0.8 + 0.1 = 0.9; level 0 lowers that to 0.75, level 3
  // raises it to 1.0.
  for (Stick* s : stick) {
    const int t = static_cast<int>(s->team);
    switch (s->role()) {
      case Role::Def:
      case Role::Mid:
        s->speed = 0.8f + 0.2f * pref_defense[t];
        break;
      case Role::Off:
        s->speed = 0.8f + 0.2f * pref_offense[t];
        break;
      default:
        s->speed = 1.0f;
        break;
    }
    if (level == 0) s->speed -= 0.15f;
    if (level == 3) s->speed += 0.1f;
  }
}

void Game::updateTime() {
  if (hadBall != -1 && start >= 1 && end == 0) stat_ball[static_cast<int>(teamOf(hadBall))] += 1;
  if (start != 0 && end == 0 && !isTutor && shootout == 0 && !IsPause()) {
    // The clock skips the timeStep factor in these states. Frame times are summed only outside
    // them, for the average that endPeriodAndGame logs.
    if (isSpecial() || out_ != 0 || goal != 0) {
      time += deltaTimeFactor();
    } else {
      time += timeStep * deltaTimeFactor();
      deltaTimeForAnalyticsSum += deltaTime();
      ++deltaTimeForAnalyticsCount;
    }
  }
  auto endOfPeriod = [this] {
    timer = 0.0f;
    foul = penalty = corner = throwin = kickoff = goalkick = 0;
    end = 1;
  };
  // Stoppage takes two passes. The first, at 45 minutes, draws 1 to 4, so 0 can stand for "not
  // drawn yet". With 3 drawn, the period ends at 48 * 3600 = 172800 and the clock is set to
  // exactly that.
  if (period == 1 && end == 0 && time >= (45 + timeAdd) * 3600.0f) {
    if (timeAdd == 0) {
      timeAdd = static_cast<int32_t>(std::floor(1.0f + 3.99f * CCRANDOM_0_1()));
    } else {
      endOfPeriod();
      time = (45 + timeAdd) * 3600.0f;
      PlayWhistle(Whistle::KickOff);
    }
  }
  // Since period now counts from 1, kPeriodStart[period] is where the next period starts and this
  // one stops. Period 2 draws 2 to 5 minutes, periods 3 and 4 draw 1 or 2.
  if (period >= 2 && period <= 4 && end == 0 &&
      time >= (kPeriodStart[period] + timeAdd) * 3600.0f) {
    if (timeAdd == 0) {
      timeAdd = period == 2 ? static_cast<int32_t>(std::floor(2.0f + 3.99f * CCRANDOM_0_1()))
                            : static_cast<int32_t>(std::floor(1.0f + 1.99f * CCRANDOM_0_1()));
    } else {
      endOfPeriod();
      timerSound = 0.0f;
      time = (kPeriodStart[period] + timeAdd) * 3600.0f;
      const bool level = stat_score[1] == stat_score[2];
      // With overtime, a draw after period 2 or 4 plays on, and period 4 follows period 3 at any
      // score. Otherwise the match is over, and endMatch = 1 hands it to endPeriodAndGame.
      if (overtime && (period == 3 || level)) {
        PlayWhistle(Whistle::KickOff);
      } else {
        PlayWhistle(Whistle::GameEnd);
        endMatch = 1;
      }
    }
  }
  if (period >= 5 && (goal != 0 || out_ != 0)) decideShootout();
  if (end == 0 && !isTutor) {
    if (timerSound > 5.0f && timerSound < 6.0f) {
      // Jumping past the window makes the clip play once: 5.02 becomes 6.02, which fails the test
      // on the next call.
      timerSound += 1.0f;
      PlayRecordableAudioClip(audioClipCrowdSing, {}, 1.0f);
    }
    if (timerSound > 20.0f && timerSound < 21.0f) {
      timerSound += 1.0f;
      PlayRecordableAudioClip(audioClipCrowdDrums, {}, 1.0f);
    }
    if (timerSound > 30.0f) timerSound = 0.0f;
  }
}

// Copies won and period as they stand, so won has to be set before the call.
MatchResult Game::CurrentResult() const {
  MatchResult r;
  if (settings) {
    r.team1 = settings->selectedTeam1;
    r.team2 = settings->selectedTeam2;
    r.gameMode = settings->selectedGameModeDefinition;
    r.level = settings->level;
    r.demo = settings->demo;
  }
  r.score = stat_score;
  r.possession = stat_ball;
  r.shots = stat_shots;
  r.passes = stat_passes;
  r.completedPasses = stat_passok;
  r.corners = stat_corner;
  r.penalties = stat_penalty;
  r.winner = won;
  r.periods = period;
  r.shootout = period >= 5;
  r.tutorial = isTutor;
  r.quickGame = isFastGame;
  r.space = isSpace;
  r.shootoutMode = isShootout;
  r.season = isSeason;
  r.party = isParty;
  r.multiplayer = isMultiplayer;
  r.skillgame = isSkillgame;
  return r;
}

void Game::endPeriodAndGame() {
  if (endMatch == 1) {
    // Advanced at once so that the result is reported a single time; the step to 3 below does the
    // same for the statistics.
    endMatch = 2;
    won = stat_score[1] > stat_score[2] ? 1 : stat_score[1] < stat_score[2] ? 2 : 0;
    // The competition logic records it: score, trophy, the competition's round.
    const MatchResult result = CurrentResult();
    MatchServices::MatchEnded(result);
    if (isSeason && won != 0 && MatchServices::CompetitionWon(result)) startTitleCelebration();
    const int possession = result.possession[1] + result.possession[2];
    // The added 0.5 rounds to whole percent: 69.6 % passes as 70, 69.4 % does not. The test for
    // possession > 0 keeps the division from a zero total.
    if (result.countsForScore() && possession > 0 &&
        static_cast<float>(result.possession[1]) / possession * 100.0f + 0.5f >= 70.0f)
      MatchServices::UnlockAchievement(Defs::achievementBallPossession);
    if (deltaTimeForAnalyticsCount > 0) {
      // Rounded down to a multiple of five: a mean frame of 0.017 s gives 58, logged as 55.
      int fps = static_cast<int>(
          std::floor(1.0f / (deltaTimeForAnalyticsSum / deltaTimeForAnalyticsCount)));
      fps -= fps % 5;
      MatchServices::LogEvent(
          "Quality", {{"AvgFPS", std::to_string(fps) + " FPS"},
                      {"Quality", "Quality " + std::to_string(MatchServices::QualityLevel())}});
    }
  }
  // Placed after the block above, so a title just won gets its first burst, crowd clip and jump in
  // the same call.
  titleCelebrationStep();
  if (endMatch == 2 && timer > 2.0f) {
    endMatch = 3;
    if (hud) hud->ShowStatsAfterGame();
  }
  if (end != 0) {
    ++end;
    if (timerSound > 3.0f) {
      timerSound = 0.0f;
      PlayRecordableAudioClip(isSpace ? audioClipCrowdFew : audioClipCrowdExcite, {}, 1.0f);
    }
  }
  if (period >= 1 && end != 0 && endMatch == 0 &&
      (timer > 10.0f ||
       (timer > 1.0f && joypad && joypad->ButtonPush(0, true, GameTeam::NotSet)))) {
    preparePeriod();
    // Tests the number preparePeriod has just raised: after period 4 it is 5, the shootout.
    if (period > 4) {
      preparePenalty();
      if (hud) hud->ShowPenaltyScore(true);
      shootout = 1;
    } else {
      prepareKickoff();
    }
    // Clearing end also skips the block below, which could overwrite the run targets just set.
    start = end = 0;
    if (period == 2 && overtime)
      if (GameEngine* e = GameEngine::Instance()) e->location = "HalfTime";
  }
  if (end != 0) {
    for (int i = 0; i < 22; ++i) {
      Stick* s = stick[i];
      if (!s->active) continue;
      s->defend = 0.0f;
      if (period == 1 || static_cast<int>(s->team) != won) {
        s->dontRun = true;
        // Figures leave one after another, as end grows by one per call: index 3 with role value 2
        // waits until end passes 65. The way off has two legs, first towards x = 0, then, once
        // within 5 of it, further down to z = -50 and beyond.
        if (end > (i + static_cast<int>(s->role())) * 10 + 15) {
          const float fi = static_cast<float>(i);
          if (isSpace)
            s->runTo = {0.9f * fi - 9.1f, 0.0f, -11.7f};
          else if (std::fabs(s->pos3d.x) < 5.0f)
            s->runTo = {0.0f, 0.0f, -50.0f - 1.25f * fi};
          else
            s->runTo = {0.0f, 0.0f, -27.5f - 1.25f * fi};
        }
      } else {
        s->dontRun = false;
        // Winners get a new target whenever life passes 1, on a curve around z = -5 that keeps x
        // within 3.75 of the middle and z between -8.75 and -1.25.
        if (s->life > 1.0f) {
          s->life = 0.0f;
          const float k = static_cast<float>(s->KI);
          s->runTo = {3.75f * std::sin(k), 0.0f, 3.75f * std::sin(1.2f * k) - 5.0f};
        }
        if (CCRANDOM_0_1() < 0.035f) s->doChear(0);
      }
    }
  }
}
