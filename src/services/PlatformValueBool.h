/*
 * Boolean per-platform fields, one kind with the editor override, one without.
 */
#pragma once
#include "services/PlatformValue.h"

struct PlatformSpecificBool : PlatformSpecificOverridable<bool> {};
// Without override.
struct PlatformSpecificEditorBool : PlatformSpecificValue<bool> {};
