/*
 * Boolean fields authored per platform, with and without the editor override.
 */
#pragma once
#include "services/PlatformSpecificValue.h"

struct PlatformSpecificBool : PlatformSpecificOverridable<bool> {};
// Without override.
struct PlatformSpecificEditorBool : PlatformSpecificValue<bool> {};
