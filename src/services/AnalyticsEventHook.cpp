/*
 * Passes each event to the installed handler, or writes it as one debug line when there is none.
 */
#include "services/AnalyticsEventHook.h"

#include "platform/io/Log.h"

namespace {
AnalyticsEventHook::Handler& handler() {
  // Created on first use, so other files' static initialisers can install a handler.
  static AnalyticsEventHook::Handler h;
  return h;
}
}  // namespace

void AnalyticsEventHook::SetHandler(Handler h) {
  handler() = std::move(h);
}

void LogAnalyticsEvent(const std::string& name, const AnalyticsEventHook::Data& data) {
  if (handler()) {
    handler()(name, data);
    return;
  }
  std::string line = "AnalyticsEventHook: " + name;
  for (const auto& [k, v] : data) line += " " + k + "='" + v + "'";
  Log::Debug(line);
}
