#pragma once
// One participant's row of the party menu: the name field (editing stores the
// name), the enable/disable and select buttons, ranks, goals, won and lost
// rounds. Its elements are the row's descendants named e.g. "inputName" +
// index ("inputName0"); the menu decides what the row shows through Show.
#include <functional>
#include <string>

#include "platform/scene/Component.h"

class Button;
class CanvasGroup;
class Image;
class InputField;
class PartyPlayer;
class Text;

class PartyModePlayer : public Component {
 public:
  int index = 0;  // 0-3, the participant's index
  PartyPlayer* player = nullptr;
  Text* labelName = nullptr;
  Text* labelNext = nullptr;  // the select button's caption
  Text* labelRank = nullptr;
  Text* labelRoundRank = nullptr;
  Text* labelGoals = nullptr;
  Text* labelRoundGoals = nullptr;
  Text* labelEnable = nullptr;  // the enable/disable button's caption
  Image* background = nullptr;
  Button* buttonState = nullptr;  // enable / disable
  Button* buttonNext = nullptr;   // select
  CanvasGroup* content = nullptr;
  InputField* inputName = nullptr;
  GameObject* imageTrophy = nullptr;
  Text* labelTrophyCount = nullptr;
  GameObject* imageLoser = nullptr;
  Text* labelLoserCount = nullptr;
  GameObject* imageRoundWinner = nullptr;
  GameObject* imageRoundLoser = nullptr;
  // Set by the menu.
  std::function<void(PartyModePlayer&)> onStateClicked, onNextClicked;

  // What the menu knows when it refreshes the row.
  struct View {
    bool fixtureValid = false;
    bool active = false;       // its turn
    bool showRound = false;    // the round results are shown (played, or a finished round)
    bool playedRound = false;  // played in the present round
    int totalRank = 0;         // 0: not played yet
    int roundRank = 0;
    bool roundWinner = false;
    bool roundLoser = false;
  };
  void Show(const View& view);
  // Stores an edited name; an empty one brings the default name back.
  void OnNameEdited(const std::string& name);

  void Awake() override;
};
