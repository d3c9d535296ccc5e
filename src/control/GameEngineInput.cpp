/*
 * Turns the input system's current and previous states into named actions per player, and looks
 * after controllers, touches and the UI selection. Action queries pass through IsReady, which sets
 * the players up once after a scene load and then refreshes the controller list at most once a
 * frame. A read adds up the action's bindings on the player's keys and pad plus scripted input;
 * button queries compare the sum with a threshold, and press or release edges come from repeating
 * the read on the previous state. Bindings are cached, and a generation counter tells callers'
 * actions to fetch them again.
 */
#include "control/GameEngineInput.h"

#include <algorithm>
#include <cmath>

#include "control/UiCommandSource.h"
#include "engine/GameEngine.h"
#include "match/Joypad.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "profile/GameStore.h"

namespace {
using B = InputBinding;

const InputState& StateOf(bool previous) {
  InputSystem& in = Application::current().input();
  return previous ? in.previous() : in.current();
}

// The result points into s.controllers, so don't keep it beyond that state. A negative id stands
// for no controller.
const ControllerState* Pad(const InputState& s, int id) {
  if (id < 0) return nullptr;
  for (const auto& c : s.controllers)
    if (c.instanceId == id) return &c;
  return nullptr;
}

// Compares addresses first and reads o only once it is found in the world's list, so a pointer to
// an object that has left the list gives false without being followed.
bool Exists(const GameObject* o) {
  if (!o) return false;
  for (const auto& p : World::current()->objects())
    if (p.get() == o) return !o->isDestroyed();
  return false;
}
}  // namespace

const std::vector<std::string>& GameEngineInput::ActionNames() {
  static const std::vector<std::string> names{
      kMoveHorizontal, kMoveVertical, kPass,         kShoot,        kPause,
      kUISubmit,       kUICancel,     kUIHorizontal, kUIScrollLeft, kUIScrollRight};
  return names;
}

// An empty list means the action is unknown; Bindings and SetBindings rely on that. Bindings of
// one action are summed, so Left and Right held together cancel out.
std::vector<InputBinding> GameEngineInput::DefaultBindings(const std::string& action) {
  // Sticks read down as +, so up the screen is the negative stick axis.
  if (action == kMoveHorizontal)
    return {B::KeyOf(Key::A, -1),
            B::KeyOf(Key::D),
            B::KeyOf(Key::Left, -1),
            B::KeyOf(Key::Right),
            B::AxisOf(PadAxis::LeftX),
            B::ButtonOf(PadButton::DPadLeft, -1),
            B::ButtonOf(PadButton::DPadRight)};
  if (action == kMoveVertical)
    return {B::KeyOf(Key::W),
            B::KeyOf(Key::S, -1),
            B::KeyOf(Key::Up),
            B::KeyOf(Key::Down, -1),
            B::AxisOf(PadAxis::LeftY, -1),
            B::ButtonOf(PadButton::DPadUp),
            B::ButtonOf(PadButton::DPadDown, -1)};
  if (action == kPass)
    return {B::KeyOf(Key::LeftCtrl), B::KeyOf(Key::RightCtrl), B::KeyOf(Key::Comma),
            B::ButtonOf(PadButton::A)};
  if (action == kShoot)
    return {B::KeyOf(Key::LeftAlt), B::KeyOf(Key::RightAlt), B::KeyOf(Key::Period),
            B::ButtonOf(PadButton::B), B::ButtonOf(PadButton::X)};
  if (action == kPause)
    return {B::KeyOf(Key::Escape), B::KeyOf(Key::P), B::ButtonOf(PadButton::Start)};
  if (action == kUISubmit)
    return {B::KeyOf(Key::Return), B::KeyOf(Key::KeypadEnter), B::KeyOf(Key::Space),
            B::ButtonOf(PadButton::A)};
  if (action == kUICancel)
    return {B::KeyOf(Key::Escape), B::KeyOf(Key::Backspace), B::KeyOf(Key::AppBack),
            B::ButtonOf(PadButton::B)};
  if (action == kUIHorizontal)
    return {B::KeyOf(Key::Left, -1), B::KeyOf(Key::Right), B::AxisOf(PadAxis::LeftX),
            B::ButtonOf(PadButton::DPadLeft, -1), B::ButtonOf(PadButton::DPadRight)};
  if (action == kUIScrollLeft) return {B::KeyOf(Key::Q), B::ButtonOf(PadButton::LeftShoulder)};
  if (action == kUIScrollRight) return {B::KeyOf(Key::E), B::ButtonOf(PadButton::RightShoulder)};
  return {};
}

void GameEngineInput::Initialize() {
  ++bindingsGeneration_;  // callers' actions may hold another instance's bindings
  // Looks the instance up on each call instead of capturing it, and answers false when there is
  // none.
  Joypad::hasTouchInput = [] {
    GameEngineInput* in = GameEngineInput::Instance();
    return in && in->hasTouch();
  };
  // Clearing the flag makes the next IsReady run the whole set-up again. The listener captures
  // this, so OnDestroy has to remove it.
  sceneListener_ = World::current()->AddSceneLoadedListener([this](const std::string&) {
    Log::Info("GameEngineInput: Scene reload, reinitialize input");
    initialized = false;
    playersCount = 0;
    users_ = 1;  // the next match says how many play
  });
  UiCommandSource::Install();
  IsReady();
}

void GameEngineInput::OnDestroy() {
  ++bindingsGeneration_;
  if (sceneListener_)
    if (World* w = World::current()) w->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
  Joypad::hasTouchInput = nullptr;
  UiCommandSource::Uninstall();
  GameEngineSingleton<GameEngineInput>::OnDestroy();
}

// --- Readiness and controllers ---------------------------------------------------

bool GameEngineInput::IsReady() {
  // Returns before any set-up, so queries that ask IsReady first report nothing: no buttons, axes
  // at 0, no controllers.
  if (forceDisableControllers) return false;
  if (!initialized) {
    // Set before the callback below, so that a callback which queries input doesn't start the
    // set-up again.
    initialized = true;
    playersCount = kMaxPlayers;
    // Pads already plugged in are taken over without connection events.
    SyncControllers(false);
    InitializePlayers();
    refreshedFrame_ = Time::frameCount();
    if (onControllerConfigure) onControllerConfigure();
  }
  Refresh();
  return true;
}

void GameEngineInput::Refresh() {
  if (refreshedFrame_ == Time::frameCount()) return;
  // Stamped before the work: handlers called from SyncControllers may query input and must find
  // this frame already refreshed, or they would recurse.
  refreshedFrame_ = Time::frameCount();
  SyncControllers(true);
  const InputState& now = StateOf(false);
  const InputState& before = StateOf(true);
  // A newly pressed key switches to keyboard navigation. The mouse is checked afterwards, so it
  // wins when both happen in one frame.
  if (players_[0].keyboardMaps && (now.keys & ~before.keys).any()) keyboardNavigation_ = true;
  const bool clicked = (now.mouseButtons[0] && !before.mouseButtons[0]) ||
                       (now.mouseButtons[1] && !before.mouseButtons[1]) ||
                       (now.mouseButtons[2] && !before.mouseButtons[2]);
  if (clicked || now.mousePosition != before.mousePosition) keyboardNavigation_ = false;
}

void GameEngineInput::InitializePlayers() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  // Without a configuration this is a desktop build: keyboard and mouse.
  const bool keyboard = !config || config->keyboardSupported();
  const bool mouse = !config || config->mouseSupported();
  for (int p = 0; p < kMaxPlayers; ++p) {
    // Only player 0 can use the keyboard and the mouse; the others depend on pads.
    players_[p].keyboardMaps = keyboard && p == 0;
    players_[p].mouseMaps = mouse && p == 0;
  }
}

void GameEngineInput::SyncControllers(bool announce) {
  const InputState& now = StateOf(false);
  const size_t before = known_.size();
  // The list keeps the order of connection and closes gaps. With ids {4, 7}, unplugging 4 moves 7
  // to the front, and so to the player who had 4.
  std::erase_if(known_, [&](int id) { return !Pad(now, id); });
  const bool removed = known_.size() != before;
  bool added = false;
  for (const auto& c : now.controllers) {
    if (std::find(known_.begin(), known_.end(), c.instanceId) != known_.end()) continue;
    known_.push_back(c.instanceId);
    added = true;
    // A surplus pad still stays in the list and moves up when an earlier one is unplugged.
    if (known_.size() > static_cast<size_t>(kMaxPlayers))
      Log::Warning("GameEngineInput: no player left for controller '" + c.name + "'");
  }
  if (!announce) return;
  // If one pad goes and another comes in the same frame, both blocks run, disconnection first.
  // known_ is already up to date by then, so handlers see the new assignment.
  if (removed) {
    Log::Info("GameEngineInput: Controller disconnected");
    InitializePlayers();
    if (onControllerDisconnected) onControllerDisconnected();
    MatchServices::onControllerDisconnected.Raise();
  }
  if (added) {
    Log::Info("GameEngineInput: Controller connected");
    InitializePlayers();
    if (onControllerConnected) onControllerConnected();
  }
}

bool GameEngineInput::hasTouch() const {
  // Without a configuration the device itself is asked, unlike mouse and keyboard, which are then
  // taken as present.
  if (const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration())
    return config->touchSupported();
  return Application::current().inputBackend().touchDevicePresent();
}

bool GameEngineInput::hasMouse() const {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  return !config || config->mouseSupported();
}

bool GameEngineInput::hasKeyboard() const {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  return !config || config->keyboardSupported();
}

bool GameEngineInput::IsControllerConnected() {
  return IsReady() && !known_.empty();
}

int GameEngineInput::ConnectedControllersCount() {
  return IsReady() ? static_cast<int>(known_.size()) : 0;
}

// After set-up this is kMaxPlayers, however many pads are connected.
int GameEngineInput::PlayersCount() {
  return IsReady() ? playersCount : 0;
}

bool GameEngineInput::PlayerHasControllerAssigned(int playerIndex) {
  return ControllerOfPlayer(playerIndex) >= 0;
}

void GameEngineInput::SetUsers(int users) {
  users_ = std::clamp(users, 0, kMaxPlayers);
}

int GameEngineInput::ControllerOfPlayer(int playerIndex) {
  return IsReady() ? ControllerOfReadyPlayer(playerIndex) : -1;
}

// Expects IsReady to have run; ControllerOfPlayer does that for outside callers.
int GameEngineInput::ControllerOfReadyPlayer(int playerIndex) const {
  if (playerIndex < 0 || playerIndex >= kMaxPlayers) return -1;
  // The keyboard takes player 0 for itself only when there are more users than pads. With one pad
  // and two users, player 0 has the keys and player 1 the pad; with one pad and one user, player 0
  // has both.
  const int first = players_[0].keyboardMaps && users_ > static_cast<int>(known_.size()) ? 1 : 0;
  const int i = playerIndex - first;
  return i >= 0 && i < static_cast<int>(known_.size()) ? known_[i] : -1;
}

int GameEngineInput::ReadablePlayers() const {
  // Scripted actions may reach any player; otherwise only those with keys or a pad.
  if (!StateOf(false).scriptedActions.empty() || !StateOf(true).scriptedActions.empty())
    return kMaxPlayers;
  int n = 0;
  // Keeps the highest usable index plus one, so callers can loop from 0; a player without a device
  // in between simply reads 0.
  for (int p = 0; p < kMaxPlayers; ++p)
    if (players_[p].keyboardMaps || ControllerOfReadyPlayer(p) >= 0) n = p + 1;
  return n;
}

std::string GameEngineInput::GetControllerName() {
  if (!IsReady() || known_.empty()) return {};
  const ControllerState* pad = Pad(StateOf(false), known_.front());
  const std::string name = pad ? pad->name : std::string();
  Log::Info("joystick '" + name + "'");
  return name;
}

void GameEngineInput::EnableLayoutForJoystick(int categoryId, int layoutId, bool enable,
                                              int playerId) {
  for (int p = 0; p < kMaxPlayers; ++p) {
    // A negative playerId applies the change to all players.
    if (playerId >= 0 && p != playerId) continue;
    if (enable)
      players_[p].disabledLayouts.erase({categoryId, layoutId});
    else
      players_[p].disabledLayouts.insert({categoryId, layoutId});
  }
}

// --- Actions ---------------------------------------------------------------------

const std::vector<InputBinding>& GameEngineInput::Bindings(const std::string& action) {
  // Filled on first use: the default list, replaced by the stored text if that parses. Unknown
  // actions cache an empty list and never ask the store.
  auto it = bindings_.find(action);
  if (it != bindings_.end()) return it->second;
  std::vector<InputBinding> list = DefaultBindings(action);
  if (!list.empty())
    if (std::optional<std::string> text = GameStore::GetString(kBindingKeyPrefix + action)) {
      if (auto parsed = InputBinding::Parse(*text))
        list = *parsed;
      else
        Log::Warning("GameEngineInput: bad stored binding '" + *text + "' for '" + action +
                     "', using the default");
    }
  // Actions keep the address of this cached list, so code that replaces or erases an entry must
  // also raise bindingsGeneration_.
  return bindings_[action] = std::move(list);
}

bool GameEngineInput::SetBindings(const std::string& action,
                                  const std::vector<InputBinding>& bindings) {
  // An action can't be left without bindings: unknown names and empty lists are refused before
  // anything changes.
  if (DefaultBindings(action).empty() || bindings.empty()) return false;
  bindings_[action] = bindings;
  ++bindingsGeneration_;
  GameStore::SetString(kBindingKeyPrefix + action, InputBinding::Format(bindings));
  GameStore::Save();
  return true;
}

// With both the cached list and the stored text gone, the next read falls back to the defaults.
void GameEngineInput::ResetBindings(const std::string& action) {
  bindings_.erase(action);
  ++bindingsGeneration_;
  GameStore::Remove(kBindingKeyPrefix + action);
  GameStore::Save();
}

// Callers run IsReady first. previous selects the older state, but the assignment of pads to
// players is today's; a pad missing from the older state reads as not held there.
float GameEngineInput::Value(Action& action, int player, bool previous) {
  if (player < 0 || player >= kMaxPlayers) return 0.0f;
  const PlayerSlot& slot = players_[player];
  const InputState& s = StateOf(previous);
  const int controller = ControllerOfReadyPlayer(player);
  // Disabling layout {0, 0} silences the player's pad, while the keyboard keeps working.
  const ControllerState* pad =
      controller < 0 || slot.disabledLayouts.count({0, 0}) ? nullptr : Pad(s, controller);
  float v = 0.0f;
  // Without keys or a pad every binding reads +0, as the sum starts.
  if (pad || slot.keyboardMaps) {
    // The lookup by name happens only when the generation differs, so an action kept by its caller
    // normally costs no search.
    if (action.generation_ != bindingsGeneration_) {
      action.bindings_ = &Bindings(action.name_);
      action.generation_ = bindingsGeneration_;
    }
    for (const InputBinding& b : *action.bindings_) v += b.Read(s, pad, slot.keyboardMaps);
  }
  if (!s.scriptedActions.empty())
    if (auto it = s.scriptedActions.find(action.name_); it != s.scriptedActions.end())
      v += it->second[player];
  // Key and stick in the same direction may add up to 2, which is cut to 1.
  return std::clamp(v, -1.0f, 1.0f);
}

bool GameEngineInput::Pressed(Action& action, int player, bool previous, int sign) {
  // sign -1 makes the negative half of an axis act as a button: a value of -0.9 is compared as
  // 0.9.
  return Value(action, player, previous) * static_cast<float>(sign) > kButtonThreshold;
}

bool GameEngineInput::AnyPressed(Action& action, int playerId, bool previous, int sign) {
  // A playerId of 0 or more asks that player alone; a negative one asks everybody who can be read.
  if (playerId >= 0) return Pressed(action, playerId, previous, sign);
  for (int p = 0, n = ReadablePlayers(); p < n; ++p)
    if (Pressed(action, p, previous, sign)) return true;
  return false;
}

float GameEngineInput::GetAxis(const std::string& name, int playerId) {
  // Builds a throwaway action, so its binding lookup is lost after the call. Frequent callers
  // should keep an Action and use the other overload.
  Action axis{name};
  return GetAxis(axis, playerId);
}

float GameEngineInput::GetAxis(Action& axis, int playerId) {
  if (!IsReady()) return 0.0f;
  if (playerId >= 0) return Value(axis, playerId, false);
  float best = 0.0f;
  for (int p = 0, n = ReadablePlayers(); p < n; ++p) {
    const float v = Value(axis, p, false);
    // The strongest deflection wins, sign included: -0.9 beats 0.4. On a tie the lower player
    // index stays.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

bool GameEngineInput::GetButton(const std::string& name, int id) {
  Action b{name};
  return GetButton(b, id);
}
bool GameEngineInput::GetButton(Action& b, int id) {
  return IsReady() && AnyPressed(b, id, false, 1);
}
bool GameEngineInput::GetButtonDown(const std::string& name, int id) {
  Action b{name};
  return GetButtonDown(b, id);
}
bool GameEngineInput::GetButtonDown(Action& b, int id) {
  if (!IsReady()) return false;
  // The edge is tested player by player, so one player holding the button doesn't hide another's
  // new press.
  for (int p = 0, n = ReadablePlayers(); p < n; ++p)
    if ((id < 0 || p == id) && Pressed(b, p, false, 1) && !Pressed(b, p, true, 1)) return true;
  return false;
}
bool GameEngineInput::GetButtonUp(const std::string& name, int id) {
  if (!IsReady()) return false;
  Action b{name};
  // Also per player: this can be true while somebody else still holds the button.
  for (int p = 0, n = ReadablePlayers(); p < n; ++p)
    if ((id < 0 || p == id) && !Pressed(b, p, false, 1) && Pressed(b, p, true, 1)) return true;
  return false;
}
bool GameEngineInput::GetNegativeButton(const std::string& name, int id) {
  Action b{name};
  return IsReady() && AnyPressed(b, id, false, -1);
}
// The press edge of the axis's negative half, for instance moving down on a vertical action. No
// state is kept; both frames are simply read again.
bool GameEngineInput::GetNegativeButtonDown(const std::string& name, int id) {
  if (!IsReady()) return false;
  Action b{name};
  for (int p = 0, n = ReadablePlayers(); p < n; ++p)
    if ((id < 0 || p == id) && Pressed(b, p, false, -1) && !Pressed(b, p, true, -1)) return true;
  return false;
}
bool GameEngineInput::GetNegativeButtonUp(const std::string& name, int id) {
  if (!IsReady()) return false;
  Action b{name};
  for (int p = 0, n = ReadablePlayers(); p < n; ++p)
    if ((id < 0 || p == id) && !Pressed(b, p, false, -1) && Pressed(b, p, true, -1)) return true;
  return false;
}

bool GameEngineInput::GetMouseButton(int b) const {
  return Input::GetMouseButton(b);
}
bool GameEngineInput::GetMouseButtonDown(int b) const {
  return Input::GetMouseButtonDown(b);
}
bool GameEngineInput::GetMouseButtonUp(int b) const {
  return Input::GetMouseButtonUp(b);
}
glm::vec2 GameEngineInput::mousePosition() const {
  return Input::mousePosition();
}

bool GameEngineInput::mouseAsTouch() const {
  // A stored choice wins; without one, the mouse stands in for a finger exactly when no touch
  // device is present.
  return GameStore::GetBool(kMouseAsTouchKey,
                            !Application::current().inputBackend().touchDevicePresent());
}

void GameEngineInput::SetMouseAsTouch(bool on) {
  GameStore::SetBool(kMouseAsTouchKey, on);
  // Drops this frame's cached list, so the new setting takes effect on the next call.
  touchesFrame_ = -1;
}

const std::vector<TouchPoint>& GameEngineInput::touches() {
  // Built once per frame. The returned reference is to a member that is overwritten later, so copy
  // it to keep it.
  if (touchesFrame_ == Time::frameCount()) return touches_;
  touchesFrame_ = Time::frameCount();
  touches_ = Input::touches();
  if (!mouseAsTouch()) return touches_;
  const InputState& now = StateOf(false);
  const InputState& before = StateOf(true);
  const bool down = now.mouseButtons[0], was = before.mouseButtons[0];
  // The frame after release still passes, because was is true there; that is how Ended is
  // delivered, and just once.
  if (!down && !was) return touches_;
  TouchPoint t;
  t.id = -1;  // real fingers have ids from 0 up
  t.position = now.mousePosition;
  // Down now and before with the same position gives Stationary; the first frame is Began even if
  // the mouse moved.
  t.phase = down && !was                                ? TouchPoint::Phase::Began
            : !down                                     ? TouchPoint::Phase::Ended
            : now.mousePosition != before.mousePosition ? TouchPoint::Phase::Moved
                                                        : TouchPoint::Phase::Stationary;
  touches_.push_back(t);
  return touches_;
}

// --- UI selection ---------------------------------------------------------------

GameObject* GameEngineInput::currentSelectedGameObject() const {
  EventSystem* es = EventSystem::current();
  Selectable* s = es ? es->currentSelected() : nullptr;
  return s ? s->gameObject() : nullptr;
}

void GameEngineInput::setCurrentSelectedGameObject(GameObject* element) {
  EventSystem* es = EventSystem::current();
  if (!es) return;
  es->SetSelected(element ? element->GetComponent<Selectable>() : nullptr);
}

void GameEngineInput::Select(GameObject* element, bool nextFrame) {
  if (!nextFrame) {
    setCurrentSelectedGameObject(element);
    return;
  }
  // Only one request is held: a second call before Update applies it replaces the first.
  pendingSelect_ = element;
  pendingSelectFrame_ = Time::frameCount();
}

void GameEngineInput::SelectObject_(GameObject* element) {
  // Clearing first means the element is selected anew even if it was selected already.
  setCurrentSelectedGameObject(nullptr);
  setCurrentSelectedGameObject(element);
}

// Takes the first element in list order that exists, is active and, if it is a button, can be
// used. When none qualifies the selection stays as it was.
void GameEngineInput::SelectObject(const std::vector<GameObject*>& elements) {
  for (GameObject* e : elements) {
    if (!Exists(e) || !e->activeInHierarchy()) continue;
    if (auto* button = e->GetComponent<Button>(); button && !button->IsInteractable()) continue;
    setCurrentSelectedGameObject(e);
    return;
  }
}

bool GameEngineInput::IsObjectSelected(const GameObject* element, bool includeChildren) const {
  const GameObject* s = currentSelectedGameObject();
  if (!element || !s) return false;
  if (s == element) return true;
  if (!includeChildren) return false;
  // Climbs from the selected object to the root, so grandchildren count as well.
  for (const GameObject* p = s->parent(); p; p = p->parent())
    if (p == element) return true;
  return false;
}

void GameEngineInput::SendNavigationEvents(bool send) {
  if (EventSystem* es = EventSystem::current()) es->sendNavigationEvents = send;
}

void GameEngineInput::Update() {
  // Runs each frame even if nobody asks for input, so plugging and unplugging are noticed.
  IsReady();
  // Strictly later than the request, so an Update in the same frame leaves it pending.
  if (pendingSelectFrame_ >= 0 && Time::frameCount() > pendingSelectFrame_) {
    // The object may have been destroyed while it waited.
    if (Exists(pendingSelect_)) setCurrentSelectedGameObject(pendingSelect_);
    pendingSelect_ = nullptr;
    pendingSelectFrame_ = -1;
  }
  GameObject* now = currentSelectedGameObject();
  // Compared after the pending selection was applied, so that one counts at once. The value lasts
  // until the next Update and is null when the selection was cleared.
  selectedThisFrame_ = now != lastSelected_ ? now : nullptr;
  lastSelected_ = now;
}
