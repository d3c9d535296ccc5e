#pragma once
// For tests of any layer: forget every engine-layer service and hook, so the
// next case starts like a fresh run. Call it between cases, with no
// Application alive (destroy yours first).
namespace GameEngineTesting {
void ResetAll();
}  // namespace GameEngineTesting
