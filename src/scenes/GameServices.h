#pragma once
// Puts every application service into the engine's creation order. The game,
// its tools and scene tests call it once before the engine starts.
namespace GameServices {
void RegisterAll();
}
