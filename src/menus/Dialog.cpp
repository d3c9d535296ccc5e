/*
 * Carries a pop-up dialog from its template to its destruction. Create makes the object, and Awake
 * finds the elements and binds the buttons; the caller then fills in captions and callbacks and
 * pushes the dialog. OnMenuOpen reads the captions to decide which buttons show, so they must be
 * set before it runs. A press goes through DialogSupport::Press, and closing destroys the object.
 */
#include "menus/Dialog.h"

#include "menus/DialogSupport.h"
#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

Dialog* Dialog::Create(const std::string& templateName) {
  GameObject* o = DialogSupport::Instantiate(templateName, "Dialog");
  Dialog* d = o ? o->GetComponent<Dialog>() : nullptr;
  // An object without a Dialog is useless to the caller, who gets nullptr and could not remove it,
  // so it is destroyed here.
  if (o && !d) {
    Log::Error("Dialog: template " + templateName + " has no Dialog");
    GameObject::Destroy(o);
  }
  return d;
}

void Dialog::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  panelButtonLeft = Element("panelButtonLeft");
  panelButtonRight = Element("panelButtonRight");
  panelButtonMiddle = Element("panelButtonMiddle");
  buttonImageLeft = Element<Image>("buttonImageLeft");
  buttonImageRight = Element<Image>("buttonImageRight");
  buttonImageMiddle = Element<Image>("buttonImageMiddle");
  labelHeader = Element<Text>("labelHeader");
  labelTitle = Element<Text>("labelTitle");
  labelText = Element<Text>("labelText");
  labelButtonLeft = Element<Text>("labelButtonLeft");
  labelButtonRight = Element<Text>("labelButtonRight");
  labelButtonMiddle = Element<Text>("labelButtonMiddle");
  // Captions left over from the template would make their buttons appear in OnMenuOpen.
  for (Text* t : {labelButtonLeft, labelButtonRight, labelButtonMiddle})
    if (t) t->text.clear();
  if (panelButtonMiddle) panelButtonMiddle->SetActive(false);
  auto object = [](Image* i) { return i ? i->gameObject() : nullptr; };
  DialogSupport::Bind(DialogSupport::ButtonOf(panelButtonLeft, object(buttonImageLeft)),
                      [this] { OnLeftButtonClicked(); });
  DialogSupport::Bind(DialogSupport::ButtonOf(panelButtonRight, object(buttonImageRight)),
                      [this] { OnRightButtonClicked(); });
  DialogSupport::Bind(DialogSupport::ButtonOf(panelButtonMiddle, object(buttonImageMiddle)),
                      [this] { OnMiddleButtonClicked(); });
}

void Dialog::OnMenuOpen() {
  auto show = [](GameObject* panel, Text* caption) {
    if (panel) panel->SetActive(caption && !caption->text.empty());
  };
  show(panelButtonLeft, labelButtonLeft);
  show(panelButtonRight, labelButtonRight);
  show(panelButtonMiddle, labelButtonMiddle);
  // A focus chosen by the caller is kept. The default must be picked after the panels are
  // switched, because DefaultFocus accepts only buttons that are active.
  if (!initialSelectedElement) {
    auto object = [](Image* i) { return i ? i->gameObject() : nullptr; };
    initialSelectedElement = DialogSupport::DefaultFocus(
        DialogSupport::ButtonOf(panelButtonRight, object(buttonImageRight)),
        DialogSupport::ButtonOf(panelButtonMiddle, object(buttonImageMiddle)),
        DialogSupport::ButtonOf(panelButtonLeft, object(buttonImageLeft)));
  }
  Menu::OnMenuOpen();
}

void Dialog::OnMenuClosed() {
  // A dialog serves once: pointers to it must not be used after it has closed.
  GameObject::Destroy(gameObject());
}

void Dialog::OnLeftButtonClicked() {
  Pressed(onLeftButton);
}
void Dialog::OnRightButtonClicked() {
  Pressed(onRightButton);
}
void Dialog::OnMiddleButtonClicked() {
  Pressed(onMiddleButton);
}

void Dialog::Pressed(const std::function<void()>& callback) {
  // Kept: the callback may be replaced while it runs.
  const std::function<void()> cb = callback;
  // The local copy also outlives the dialog, which may be closed before the callback is called.
  // The flag is negative, so its default of false closes the dialog.
  DialogSupport::Press(*this, !dontCloseOnButtonClick, cb);
}
