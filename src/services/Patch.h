#pragma once
// Read access to the patch for the rest of the game; creating it creates the
// patch service (and so starts its download).
#include "engine/base/GameEngineSingleton.h"
#include "storage/GameEnginePropertyList.h"

class Patch : public GameEngineSingleton<Patch> {
 public:
  // The patch in force; an empty list while the application quits.
  const GameEnginePropertyList& plist() const;
  bool isDownloading() const;
  bool hasDownloaded() const;

 protected:
  void Initialize() override;
};
