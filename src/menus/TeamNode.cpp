/*
 * Binds the card's child elements by name in Awake, then copies a team's values into them through
 * SetTeam, which Start calls when a team is already set.
 */
#include "menus/TeamNode.h"

#include "competitions/records/TeamDefinition.h"
#include "menus/MenuPictures.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
std::string Upper(std::string s) {
  // ASCII only: other letters keep their case rather than break their UTF-8.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

std::string TeamNode::StatsText(const TeamDefinition& team) {
  return "Goal:" + std::to_string(team.goal) + "  Offense:" + std::to_string(team.offense) +
         "  Defense:" + std::to_string(team.defense);
}

void TeamNode::Awake() {
  auto find = [this](const char* name) { return gameObject()->FindDescendant(name); };
  // A missing child leaves its pointer as it was, so SetTeam tests each one before use.
  if (GameObject* o = find("labelName")) labelName = o->GetComponent<Text>();
  if (GameObject* o = find("logo")) logo = o->GetComponent<Image>();
  if (GameObject* o = find("stats")) stats = o->GetComponent<Text>();
}

void TeamNode::Start() {
  if (teamDefinition) SetTeam(teamDefinition);
}

void TeamNode::SetTeam(TeamDefinition* team) {
  teamDefinition = team;
  // Null clears only the stored team; the card keeps showing the previous one.
  if (!team) return;
  // From here on the object is found by the team's name.
  gameObject()->setName(team->nameTeam);
  if (labelName) labelName->text = Upper(team->nameTeam);
  if (logo) logo->sprite = MenuPictures::TeamLogo(*team);
  if (stats) stats->text = StatsText(*team);
}
