/*
 * Answers from the GameEnginePatch singleton when there is one, and otherwise with an empty list
 * or false, so callers need no null check of their own.
 */
#include "services/Patch.h"

#include "services/GameEnginePatch.h"

void Patch::Initialize() {
  GameEnginePatch::Instance();
}

const GameEnginePropertyList& Patch::plist() const {
  static const GameEnginePropertyList empty;
  GameEnginePatch* p = GameEnginePatch::Instance();
  return p ? p->plist : empty;
}

bool Patch::isDownloading() const {
  GameEnginePatch* p = GameEnginePatch::Instance();
  return p && p->isDownloading;
}

bool Patch::hasDownloaded() const {
  GameEnginePatch* p = GameEnginePatch::Instance();
  return p && p->hasDownloaded;
}
