/*
 * Turns SDL's event queue into the per-frame input state the game reads. Poll resets what lasts
 * one frame, drains the queue into the InputState and AppEvents it is given, then samples the
 * buttons and axes of the connected pads. The pads_ map owns the open controller handles, and its
 * instance ids tie them to the entries in state.controllers, so both have to change together when
 * a pad comes or goes. The constructor prepares controller support before the first Poll, and the
 * destructor closes the handles that are still open.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "platform/app/Screen.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"

namespace {
// The letter, digit, function and keypad ranges map by offset, so the matching Key values must be
// consecutive and in SDL's order. SDLK_c, for example, is 2 past SDLK_a and becomes Key::A + 2.
Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  // SDL places keypad 0 after keypad 9, not before 1, so this range leaves it out and the switch
  // handles it.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    case SDLK_SEMICOLON:
      return Key::Semicolon;
    case SDLK_QUOTE:
      return Key::Apostrophe;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_BACKSLASH:
      return Key::Backslash;
    case SDLK_BACKQUOTE:
      return Key::Grave;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_KP_0:
      return Key::Keypad0;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    case SDLK_AC_BACK:
      return Key::AppBack;
    // Poll drops keys that end up here instead of passing them to setKey.
    default:
      return Key::Unknown;
  }
}
}  // namespace

// A failure here is not fatal: pads_ stays empty, and keyboard, mouse and touch go on working.
SdlInput::SdlInput() {
  // SDL reads its own mapping database and SDL_GAMECONTROLLERCONFIG at this point.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("SdlInput: no game controller support: ") + SDL_GetError());
    return;
  }
  std::error_code ec;
  const std::filesystem::path db = Paths::DataDir() / "gamecontrollerdb.txt";
  // The mapping file is optional. With an error code passed in, a missing file gives false instead
  // of an exception.
  if (std::filesystem::is_regular_file(db, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(db.string().c_str());
    if (added < 0)
      Log::Warning("SdlInput: could not read " + db.string() + ": " + SDL_GetError());
    else
      Log::Info("SdlInput: " + std::to_string(added) + " controller mappings from " + db.string());
  }
}

SdlInput::~SdlInput() {
  // Each handle here was opened in Poll and not closed by a removal. This has to run before
  // SDL_Quit, which frees the controllers itself.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool SdlInput::touchDevicePresent() const {
  return SDL_GetNumTouchDevices() > 0;
}

Key SdlInput::KeyFromSdl(int keycode) {
  return MapKey(keycode);
}

// Meant to run once per frame, since a second call discards the text and wheel movement of the
// first. Fields of events are set or appended to but not reset here, so the caller must hand in a
// fresh one.
void SdlInput::Poll(InputState& state, AppEvents& events) {
  state.text.clear();
  state.wheel = 0.0f;
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(state.touches, [](const TouchPoint& t) {
    return t.phase == TouchPoint::Phase::Ended || t.phase == TouchPoint::Phase::Canceled;
  });
  // This must follow the erase above, because it overwrites the Ended and Canceled phases that the
  // erase looks for.
  for (auto& t : state.touches) t.phase = TouchPoint::Phase::Stationary;
  if (!pointerKnown_) {
    // A pointer resting outside the window hovers nothing until it comes in.
    pointerKnown_ = true;
    // SDL reports the mouse only when something changes, so the starting position has to be asked
    // for. Events handled below may already replace it in this same call.
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    state.mouseInside = SDL_GetMouseFocus() != nullptr;
    if (state.mouseInside) state.mousePosition = {float(x), float(y)};
  }

  SDL_Event e;
  // Drains the whole queue. Where events set the same field, the last one wins: focus lost and
  // then regained within one frame leaves focusChanged at 1.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusChanged = 0;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusChanged = 1;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) events.minimizedChanged = 1;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) events.minimizedChanged = 0;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_ENTER) state.mouseInside = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) state.mouseInside = false;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Key repeats are left out, or holding F11 would keep asking for a toggle. The key still
        // reaches setKey below as an ordinary press.
        if (down && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
          events.toggleFullscreen = true;
        Key k = MapKey(e.key.keysym.sym);
        if (k != Key::Unknown) state.setKey(k, down);
        break;
      }
      case SDL_TEXTINPUT:
        // One frame can bring several text events, so they are appended in order.
        state.text += e.text.text;
        break;
      case SDL_MOUSEMOTION:
        state.mousePosition = {float(e.motion.x), float(e.motion.y)};
        state.mouseInside = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The index into mouseButtons is 0 for left, 1 for right and 2 for middle. Other buttons
        // give -1 and must not be used as an index.
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        // SDL can also synthesise mouse events from touches. Those do not set buttons, since the
        // finger events below already report the touch, but they still move mousePosition.
        if (b >= 0 && e.button.which != SDL_TOUCH_MOUSEID)
          state.mouseButtons[b] = e.type == SDL_MOUSEBUTTONDOWN;
        state.mousePosition = {float(e.button.x), float(e.button.y)};
        break;
      }
      case SDL_MOUSEWHEEL:
        // Summed over the frame: two notches up and one down give 1.0.
        state.wheel += static_cast<float>(e.wheel.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so x = 0.5 on a screen 1280 wide
        // becomes 640.
        glm::vec2 pos{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
        auto it = std::find_if(state.touches.begin(), state.touches.end(),
                               [&](const TouchPoint& t) { return t.id == e.tfinger.fingerId; });
        if (e.type == SDL_FINGERDOWN) {
          // The push may invalidate the iterator found above, which this branch does not use.
          state.touches.push_back({e.tfinger.fingerId, TouchPoint::Phase::Began, pos});
        } else if (it != state.touches.end()) {
          it->position = pos;
          // A lifted finger stays in the list as Ended until the next Poll erases it, so readers
          // get one frame to see the release. Movement or release of an unknown finger is ignored.
          it->phase = e.type == SDL_FINGERUP ? TouchPoint::Phase::Ended : TouchPoint::Phase::Moved;
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // For this event, which is a device index, while the removal event carries an instance id.
        // The instance id read below is the key used everywhere else.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) break;
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
          // Opening a pad that is already open returns the same handle with a higher reference
          // count. This close gives that extra reference back and leaves the stored handle valid.
          SDL_GameControllerClose(pad);
          break;
        }
        pads_[id] = pad;
        // The lights and rumble of up to four players follow the order of connection.
        for (int slot = 0; slot < kMaxPlayers; ++slot)
          if (std::none_of(pads_.begin(), pads_.end(), [&](const auto& p) {
                // The new pad is skipped in the comparison, as SDL may already have given it an
                // index that would make its own slot look taken.
                return p.first != id && SDL_GameControllerGetPlayerIndex(p.second) == slot;
              })) {
            // Takes the lowest free slot: with pads at 0 and 2, the new one gets 1. A fifth pad
            // finds none free and keeps the index SDL gave it.
            SDL_GameControllerSetPlayerIndex(pad, slot);
            break;
          }
        ControllerState cs;
        cs.instanceId = id;
        const char* n = SDL_GameControllerName(pad);
        cs.name = n ? n : "Controller";
        state.controllers.push_back(cs);
        events.controllersAdded.push_back(id);
        break;
      }
      case SDL_JOYDEVICEADDED:
        // This event also arrives for pads that do have a mapping. Those are handled by the
        // controller event, so only unmapped joysticks are logged.
        if (!SDL_IsGameController(e.jdevice.which)) {
          const char* n = SDL_JoystickNameForIndex(e.jdevice.which);
          Log::Warning(std::string("SdlInput: joystick '") + (n ? n : "?") +
                       "' has no controller mapping (add one to gamecontrollerdb.txt)");
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        int id = e.cdevice.which;
        auto it = pads_.find(id);
        if (it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
        }
        // The entry goes together with the handle, so the sampling after the loop finds no state
        // for a closed pad.
        std::erase_if(state.controllers,
                      [id](const ControllerState& c) { return c.instanceId == id; });
        events.controllersRemoved.push_back(id);
        break;
      }
      default:
        break;
    }
  }
  // Pads are sampled once the queue is empty, so this frame's additions are included and its
  // removals are not. The casts need PadButton and PadAxis to number their values as SDL does. An
  // axis at 32767 gives 1.0, while -32768 gives slightly less than -1.0.
  for (auto& cs : state.controllers) {
    auto it = pads_.find(cs.instanceId);
    if (it == pads_.end()) continue;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
      cs.buttons[b] =
          SDL_GameControllerGetButton(it->second, static_cast<SDL_GameControllerButton>(b));
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
      cs.axes[a] =
          SDL_GameControllerGetAxis(it->second, static_cast<SDL_GameControllerAxis>(a)) / 32767.0f;
  }
}

void SdlInput::SetTextInputActive(bool active) {
  // The current state is asked of SDL, not remembered here, so repeated calls with the same value
  // do nothing.
  if (active == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
