// A player who answers every dialog over the match with its left button (the
// lessons' OK) as soon as it shows, for cases about the play behind it.
#pragma once
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class ConfirmDialogs : public Component {
 public:
  int confirmed = 0;
  static ConfirmDialogs* Add() {
    return GameObject::Create("ConfirmDialogs")->AddComponent<ConfirmDialogs>();
  }
  void Update() override {
    GameEngineMenuManager* m = GameEngineMenuManager::globalMenuManager();
    auto* d = m ? dynamic_cast<Dialog*>(m->CurrentMenu) : nullptr;
    if (!d || d == last_) return;
    last_ = d;
    ++confirmed;
    d->OnLeftButtonClicked();
  }

 private:
  Dialog* last_ = nullptr;
};
