/*
 * Runs a demo main menu: a pager of mode cards with dots, and buttons that open dialogs. Awake
 * looks up the elements by name and attaches the handlers; page changes come back through
 * OnPageChanged, which repaints the dots. Play, quit and credits each build a dialog, fill in the
 * labels it has and push it on the menu manager. Leaving is left to the onQuit callback, which
 * runs only after the player confirms.
 */
#include "menus/MenuDemo.h"

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/Dialog.h"
#include "menus/DialogImageAndText.h"
#include "menus/MenuManager.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/io/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}
}  // namespace

Button* MenuDemo::ButtonNamed(const char* name) const {
  return Element<Button>(name);
}

void MenuDemo::Awake() {
  Menu::Awake();
  pagerModes = Element<SnappingPager>("pagerModes");
  dotsModes = Element("dotsModes");
  // A missing button is logged and skipped, so a layout without it still gets the other handlers.
  auto bind = [this](const char* name, std::function<void()> fn) {
    if (Button* b = ButtonNamed(name))
      b->onClick.push_back(std::move(fn));
    else
      Log::Warning(std::string("MenuDemo: no button named ") + name);
  };
  bind("buttonPrev", [this] {
    Click();
    if (pagerModes) pagerModes->Previous();
  });
  bind("buttonNext", [this] {
    Click();
    if (pagerModes) pagerModes->Next();
  });
  bind("buttonPlay", [this] { OnPlayClicked(); });
  bind("buttonQuit", [this] { OnAskQuit(); });
  bind("buttonCredits", [this] { OnCreditsClicked(); });
  // These buttons only play the click; no page opens from them.
  for (const char* name : {"buttonTeams", "buttonOptions", "buttonControls"}) bind(name, Click);
  if (pagerModes)
    pagerModes->onPageChanged.push_back([this](int page, GameObject*) { OnPageChanged(page); });
  // Paints the dots once by hand, so the first is lit before any page change is reported.
  OnPageChanged(0);
  // The back key asks before leaving, as the main menu does.
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnAskQuit(); });
}

void MenuDemo::OnPageChanged(int page) {
  if (!dotsModes) return;
  const UiLayoutTheme& theme = UiLayoutTheme::Current();
  // Falls back to white, and for the other dots to faint white, when the theme lacks the colour.
  const glm::vec4 on = theme.Color("@accent").value_or(glm::vec4(1.0f));
  const glm::vec4 off = theme.Color("@line").value_or(glm::vec4(1.0f, 1.0f, 1.0f, 0.2f));
  int i = 0;
  // The counter advances only for children with an Image, so others do not shift the numbering:
  // page 1 lights the second dot that has one.
  for (GameObject* dot : dotsModes->children())
    if (auto* img = dot->GetComponent<Image>()) img->color = i++ == page ? on : off;
}

void MenuDemo::OnPlayClicked() {
  Click();
  GameObject* card = pagerModes ? pagerModes->currentEntry() : nullptr;
  // Recorded before the dialog is created, so the name is kept even if no dialog can be made; it
  // is empty without a pager or a current card.
  lastPlayed = card ? card->name() : std::string();
  Dialog* d = Dialog::Create();
  if (!d) return;
  if (d->labelHeader) d->labelHeader->text = "KICK-OFF";
  if (d->labelTitle) d->labelTitle->text = "Ready when you are";
  if (d->labelText)
    d->labelText->text = "The match starts as soon as the teams are out of the tunnel.";
  if (d->labelButtonRight) d->labelButtonRight->text = "OK";
  if (GameEngineMenuManager* m = manager()) m->PushMenu(d);
}

// Shared by the quit button and the cancel key; nothing closes until the left button is chosen.
void MenuDemo::OnAskQuit() {
  Log::Info("+++ game quit");
  Click();
  Dialog* d = Dialog::Create();
  if (!d) return;
  if (d->labelHeader) d->labelHeader->text = "QUIT";
  if (d->labelTitle) d->labelTitle->text = "Exit Brasquell?";
  if (d->labelText) d->labelText->text = "Are you sure you want to close Brasquell?";
  if (d->labelButtonLeft) d->labelButtonLeft->text = "QUIT";
  if (d->labelButtonRight) d->labelButtonRight->text = "ABORT";
  d->onLeftButton = [this] {
    // Looked up when the button is pressed, so a callback set after the dialog opened still
    // counts.
    if (onQuit) onQuit();
  };
  // The selection starts on ABORT, so pressing confirm at once does not quit.
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  if (GameEngineMenuManager* m = manager()) m->PushMenu(d);
}

void MenuDemo::OnCreditsClicked() {
  Click();
  DialogImageAndText* d = DialogImageAndText::Create();
  // Without a dialog there is nothing to fill or push, and the menu simply stays as it is.
  if (!d) return;
  if (d->labelTitle) d->labelTitle->text = "Brasquell";
  if (d->labelSubHeader) d->labelSubHeader->text = "MADE FOR THE LOVE OF THE GAME";
  if (d->labelImageText) d->labelImageText->text = "EST. 2026";
  if (d->labelText)
    d->labelText->text =
        "Every pitch, kit, crowd and whistle in this game is made by its own code.";
  if (d->labelButtonRight) d->labelButtonRight->text = "CLOSE";
  if (GameEngineMenuManager* m = manager()) m->PushMenu(d);
}
