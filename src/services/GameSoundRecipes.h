#pragma once
// How each of the game's sounds is made (used by GameSounds only).
#include "platform/audio/synth/SynthBuffer.h"

namespace GameSoundRecipes {
// Referee.
SynthBuffer WhistleKickoff();
SynthBuffer WhistleIntervention(int variant);  // 1..3
SynthBuffer WhistleEnd();
// Crowd.
SynthBuffer CrowdExcite();
SynthBuffer CrowdFew();
SynthBuffer CrowdGoal();
SynthBuffer CrowdAuuu();
SynthBuffer CrowdDrums();
SynthBuffer CrowdSing();
SynthBuffer CrowdBed();
// Ball.
SynthBuffer BallKick();
SynthBuffer BallBounce();
SynthBuffer BallPole();
SynthBuffer BallNet();
SynthBuffer BallStop();
// Figures: variant 1..3; `woman` for the women's voices.
SynthBuffer Grunt(int variant, bool woman);
SynthBuffer Pain(bool woman);
// Interface and celebrations.
SynthBuffer Click();
SynthBuffer Glittergun();
// Music.
SynthBuffer MusicMenu();
SynthBuffer MusicSkillgame();
SynthBuffer MusicDance();
}  // namespace GameSoundRecipes
