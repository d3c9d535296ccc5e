#pragma once
// How the remote services report analytics events until they reach the
// analytics service: a replaceable handler (the analytics service installs
// itself here); without one the event goes to the debug log.
#include <functional>
#include <map>
#include <string>

namespace AnalyticsEventHook {
using Data = std::map<std::string, std::string>;
using Handler = std::function<void(const std::string& name, const Data& data)>;
void SetHandler(Handler handler);  // nullptr restores the log
}  // namespace AnalyticsEventHook

void LogAnalyticsEvent(const std::string& name, const AnalyticsEventHook::Data& data);
