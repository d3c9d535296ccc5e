/*
 * Polls the keyboard and the listed controllers each frame and quits the application as soon as
 * one of them reports the press.
 */
#include "menus/QuitOnEscapeOrBack.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"

void QuitOnEscapeOrBack::Update() {
  bool back = Input::GetKeyDown(Key::Escape);
  for (const ControllerState& c : Input::controllers())
    back |= Input::GetPadButtonDown(c.instanceId, PadButton::Back);
  if (!back) return;
  Log::Info("QuitOnEscapeOrBack: quit");
  Application::current().Quit();
}
