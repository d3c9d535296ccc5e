#pragma once
// Joins the analytics service and the achievements service to the engine's
// creation order, and routes the events of the remote services
// (AnalyticsEventHook) to GameEngineAnalytics. The app calls it once before
// the engine starts.
void RegisterAnalyticsServices();
