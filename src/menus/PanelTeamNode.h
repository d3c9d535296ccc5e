#pragma once
// One team in a team list: logo, name, the three strength values and the
// three trophies it has won (in a competition, or in a game mode when no
// competition is set). The elements are found by name below the entry.
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

class Image;
class Text;
struct GameModeDefinition;
struct SeasonDefinition;
struct TeamDefinition;

class PanelTeamNode : public CloneableComponent<PanelTeamNode> {
 public:
  Image* imageLogo = nullptr;
  Text* labelTeamName = nullptr;
  Text* labelTeamValueOff = nullptr;
  Text* labelTeamValueDef = nullptr;
  Text* labelTeamValueGoal = nullptr;
  Image* imageTrophy1 = nullptr;
  Image* imageTrophy2 = nullptr;
  Image* imageTrophy3 = nullptr;
  TexturePtr spriteGold, spriteSilver, spriteBronze;  // medals unless set
  GameModeDefinition* gameMode = nullptr;
  SeasonDefinition* season = nullptr;  // absent in the quick-game set-up

  TeamDefinition* teamDefinition() const { return team_; }
  // Fills the entry from the team (set gameMode and season first).
  void setTeamDefinition(TeamDefinition* team);
  void HideTrophies(bool hide);
  // The logo is painted on first show: a long list shows only the entries
  // near its centre, so only those are drawn.
  void ShowLogo(bool show);
  bool logoShown() const { return logoShown_; }

  void Awake() override;

 private:
  void ShowTrophy(Image* image, int trophy) const;
  TeamDefinition* team_ = nullptr;
  bool logoShown_ = false;
};
