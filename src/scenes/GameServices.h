#pragma once
// Puts every application service into the engine's creation order. The game,
// its tools and scene tests call it once before the engine starts.
namespace GameServices {
void RegisterAll();
// Connects the competition logic's hooks (achievements, leaderboard, game
// progress, the profile's season reset) to the services; keeps hooks already set.
void ConnectCompetitionServices();
}  // namespace GameServices
