#pragma once
#include "services/GameEngineSerializablePatchable.h"

// A bool field the patch may override.
class GameEngineSerializablePatchableBool : public GameEngineSerializablePatchable<bool> {
 public:
  using GameEngineSerializablePatchable<bool>::GameEngineSerializablePatchable;
};
