#pragma once
#include "services/GameEngineSerializablePatchable.h"

// A 32-bit integer field the patch may override.
class GameEngineSerializablePatchableInt : public GameEngineSerializablePatchable<int> {
 public:
  using GameEngineSerializablePatchable<int>::GameEngineSerializablePatchable;
};
