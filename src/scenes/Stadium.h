#pragma once
// The stadiums of the match scene, all built by code: the object "Locations"
// with one child per stadium (numbers 0-10), each with its pitch picture as
// first child, stands with a crowd, roofs, advertising boards, goals, flags,
// floodlight masts and the four camera edge markers.
class GameObject;
class World;

namespace Stadium {
// Builds "Locations" and its eleven stadiums. Goals and boards are only
// looks; the match adds their behaviour.
GameObject* BuildLocations(World& world);
// One stadium under `parent`.
GameObject* Build(int no, GameObject* parent);
// The sun or floodlights of the match scene ("Light").
GameObject* BuildLight(World& world);
}  // namespace Stadium
