#pragma once
// The little JSON the analytics sinks write: quoted strings and flat objects.
#include <string>
#include <string_view>

#include "services/GameEngineAnalyticsEvent.h"

namespace GameEngineAnalyticsJson {
// A JSON string literal. Control characters are escaped; bytes that are not
// valid UTF-8 become U+FFFD, so a line always parses.
std::string Quote(std::string_view text);
// {"key":"value",...} in key order.
std::string Object(const GameEngineAnalyticsEvent::Data& data);
}  // namespace GameEngineAnalyticsJson
