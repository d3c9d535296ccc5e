/*
 * 32-bit integer per-platform fields, one kind with the editor override, one without.
 */
#pragma once
#include <cstdint>

#include "services/PlatformValue.h"

struct PlatformSpecificInt : PlatformSpecificOverridable<std::int32_t> {};
// Without override.
struct PlatformSpecificEditorInt : PlatformSpecificValue<std::int32_t> {};
