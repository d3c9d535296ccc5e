#pragma once
// One analytics event as the sinks receive it: a name, its data table (all
// values are text) and, for the web-analytics tracker, an action, a label
// and a value when the caller gave them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct GameEngineAnalyticsEvent {
  using Data = std::map<std::string, std::string>;

  std::string name;
  Data data;
  std::optional<std::string> action;
  std::optional<std::string> label;
  std::optional<std::int32_t> value;
};
