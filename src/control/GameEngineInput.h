#pragma once
// The input service: named actions read per controller player, controllers
// joining and leaving, touches (the mouse may stand in for one), and the UI
// selection. Player 0 has the keyboard and the first controller; players 1-3
// the next controllers, in the order they were connected.
//
//   GameEngineInput* in = GameEngineInput::Instance();
//   float x = in->GetAxis(GameEngineInput::kMoveHorizontal, 0);
//   if (in->GetButtonDown(GameEngineInput::kPass, 1)) ...
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/InputBinding.h"
#include "engine/base/GameEngineSingleton.h"
#include "platform/input/InputState.h"

class GameObject;

class GameEngineInput : public GameEngineSingleton<GameEngineInput> {
 public:
  static constexpr const char* kMoveHorizontal = "Move Horizontal";
  static constexpr const char* kMoveVertical = "Move Vertical";
  static constexpr const char* kPass = "Pass";
  static constexpr const char* kShoot = "Shoot";
  static constexpr const char* kPause = "Pause";
  static constexpr const char* kUISubmit = "UISubmit";
  static constexpr const char* kUICancel = "UICancel";
  static constexpr const char* kUIHorizontal = "UIHorizontal";
  static constexpr const char* kUIScrollLeft = "UIScrollLeft";
  static constexpr const char* kUIScrollRight = "UIScrollRight";
  static constexpr int kMaxPlayers = 4;
  // A button reading of an axis action: beyond this it counts as pressed.
  static constexpr float kButtonThreshold = 0.5f;
  // Store keys: the bindings of an action, and the mouse standing in for a touch.
  static constexpr const char* kBindingKeyPrefix = "InputBinding.";
  static constexpr const char* kMouseAsTouchKey = "MouseAsTouch";

  static inline std::function<void()> onControllerConnected;
  static inline std::function<void()> onControllerDisconnected;
  static inline std::function<void()> onControllerConfigure;

  bool forceDisableControllers = false;
  bool initialized = false;
  int playersCount = 0;

  // --- Readiness and controllers --------------------------------------------
  bool IsReady();
  bool hasTouch() const;
  bool hasMouse() const;
  bool hasKeyboard() const;
  bool IsKeyboardConnected() const { return false; }
  bool IsControllerConnected();
  int ConnectedControllersCount();
  int PlayersCount();
  bool PlayerHasControllerAssigned(int playerIndex);
  // How many users play now (the match tells); 0 or 1 outside a match.
  void SetUsers(int users);
  // The controller instance of a player, -1 for none.
  int ControllerOfPlayer(int playerIndex);
  std::string GetControllerName();
  // Layouts of controller maps; the built-in actions form category 0, layout 0.
  void EnableLayoutForJoystick(int categoryId, int layoutId, bool enable, int playerId);

  // --- Actions (playerId -1: any player) ------------------------------------
  // An action its caller reads every frame: the bindings are looked up once,
  // and again only after some binding changed or the service was made anew.
  class Action {
   public:
    explicit Action(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

   private:
    friend class GameEngineInput;
    std::string name_;
    const std::vector<InputBinding>* bindings_ = nullptr;
    unsigned generation_ = 0;
  };
  float GetAxis(Action& axis, int playerId);
  bool GetButton(Action& button, int playerId);
  bool GetButtonDown(Action& button, int playerId);
  float GetAxis(const std::string& axis, int playerId);
  bool GetButton(const std::string& button, int playerId);
  bool GetButtonDown(const std::string& button, int playerId);
  bool GetButtonUp(const std::string& button, int playerId);
  bool GetNegativeButton(const std::string& button, int playerId);
  bool GetNegativeButtonDown(const std::string& button, int playerId);
  bool GetNegativeButtonUp(const std::string& button, int playerId);
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // The device's touches, plus the left mouse button as one while mouseAsTouch holds.
  const std::vector<TouchPoint>& touches();
  int touchCount() { return static_cast<int>(touches().size()); }
  glm::vec2 mousePosition() const;

  static const std::vector<std::string>& ActionNames();
  static std::vector<InputBinding> DefaultBindings(const std::string& action);
  // The action's bindings: the stored ones, else the defaults.
  const std::vector<InputBinding>& Bindings(const std::string& action);
  // Stores and saves; false for an unknown action or an empty list.
  bool SetBindings(const std::string& action, const std::vector<InputBinding>& bindings);
  void ResetBindings(const std::string& action);

  bool mouseAsTouch() const;
  void SetMouseAsTouch(bool on);

  // Whether the player moves through the menus with the keyboard: since the
  // last key press there was no mouse click or movement. The focus highlight
  // then shows as it does with a controller.
  bool keyboardNavigation() const { return keyboardNavigation_; }

  // --- UI selection -----------------------------------------------------------
  GameObject* currentSelectedGameObject() const;
  void setCurrentSelectedGameObject(GameObject* element);
  void Select(GameObject* element, bool nextFrame);
  void SelectObject_(GameObject* element);
  // The first that exists, is active and, being a button, is interactable.
  void SelectObject(const std::vector<GameObject*>& elements);
  bool IsObjectSelected(const GameObject* element, bool includeChildren) const;
  void SendNavigationEvents(bool send);
  GameObject* selectedInThisFrame() const { return selectedThisFrame_; }
  GameObject* lastSelected() const { return lastSelected_; }

  void Update() override;
  void OnDestroy() override;

 protected:
  void Initialize() override;

 private:
  struct PlayerSlot {
    bool keyboardMaps = false;
    bool mouseMaps = false;
    std::set<std::pair<int, int>> disabledLayouts;
  };
  void Refresh();
  void InitializePlayers();
  void SyncControllers(bool announce);
  // Bumped whenever a looked-up binding list may have moved or changed.
  static inline unsigned bindingsGeneration_ = 1;
  float Value(Action& action, int player, bool previous);
  // ControllerOfPlayer once the service is known to be ready.
  int ControllerOfReadyPlayer(int playerIndex) const;
  // Players 0 .. n-1 may read something; the others read 0 for every action.
  int ReadablePlayers() const;
  bool Pressed(Action& action, int player, bool previous, int sign);
  bool AnyPressed(Action& action, int playerId, bool previous, int sign);

  std::array<PlayerSlot, kMaxPlayers> players_{};
  std::vector<int> known_;  // connected controller instance ids, in order of arrival
  int users_ = 1;
  bool keyboardNavigation_ = false;
  std::map<std::string, std::vector<InputBinding>> bindings_;
  long long refreshedFrame_ = -1;
  long long touchesFrame_ = -1;
  std::vector<TouchPoint> touches_;
  glm::vec2 lastMouse_{0.0f};
  int sceneListener_ = 0;
  GameObject* selectedThisFrame_ = nullptr;
  GameObject* lastSelected_ = nullptr;
  GameObject* pendingSelect_ = nullptr;
  long long pendingSelectFrame_ = -1;
};
