/*
 * Checks the sending of analytics events to a collector over HTTP. The fixture restarts the game
 * with a collector address, events are logged through GameEngineAnalytics, and frames are stepped
 * until the tracker has no hit in flight. The other end is a loopback server that records
 * requests, a port where nothing listens, or a listener that doesn't answer. Throughout, trouble
 * with the collector must not cost the local events file a line. The client id is tested directly
 * on its file, without any network.
 */
#include <chrono>
#include <mutex>
#include <regex>

#include "LoopbackServer.h"
#include "analytics_test_support.h"
#include "platform/net/HttpService.h"
#include "platform/scene/World.h"

namespace {
// Records the hits it receives. The handler runs on the server's thread while the test runs on its
// own, so the mutex guards both lists, whose entries at the same index belong to one request.
struct Collector {
  LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> bodies;
  std::vector<std::string> types;

  Collector() {
    server.server().Post("/collect", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard lock(mutex);
      bodies.push_back(q.body);
      types.push_back(q.get_header_value("Content-Type"));
      // Status 204 means success with no body, so the tracker gets an answer without content.
      r.status = 204;
    });
    server.Start();
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return bodies.size();
  }
};
}  // namespace

class AnalyticsTracker : public AnalyticsServicesTest {
 protected:
  // The tracker options and the address must be in place before Restart, since the tracker belongs
  // to the analytics instance made afterwards. The application is dropped first so that it doesn't
  // run across the change of configuration.
  void UseCollector(const std::string& url) {
    HttpOptions o;
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 2000;
    o.maxRedirects = 0;
    GameEngineAnalyticsTracker::SetOptionsForTests(o);
    GameEngineBuildConfiguration c = AnalyticsTestConfiguration();
    c.webAnalyticsCollectorURL = url;
    app.reset();
    UseConfiguration(c);
    Restart();
  }
  bool StepUntil(const std::function<bool()>& done) {
    return StepUntilReal(*app, done, std::chrono::seconds(10));
  }
};

TEST_F(AnalyticsTracker, EventHitsArePostedToTheCollector) {
  Collector collector;
  UseCollector(collector.server.Url("/collect"));
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  ASSERT_NE(analytics->tracker(), nullptr);
  analytics->LogEvent("App Start", {{"Version", "2.5.1"}});
  analytics->LogEvent("Game Play", {{"Type", "League"}}, "Play", "League");
  analytics->LogEvent("Score", {}, "Goal", 7);
  // Both conditions are needed: the server may have counted the third request before the client
  // has handled its answer.
  ASSERT_TRUE(
      StepUntil([&] { return collector.count() == 3 && analytics->tracker()->inFlight() == 0; }));

  // The lists are read directly from here on, so the lock is held to the end of the test. Calling
  // count() now would deadlock, because the mutex is not recursive.
  std::lock_guard lock(collector.mutex);
  const std::string id = analytics->tracker()->clientID();
  const std::string head =
      R"({"trackingId":"BQ-TEST-1","clientId":")" + id +
      R"(","app":{"name":"brasquell-test","version":"2.5.1","id":"org.brasquell.test"},"hit":"event",)";
  // An event without an action is sent with the action "undefined", while a missing label or value
  // is left out of the hit, unlike the null written to the events file.
  const std::vector<std::string> expected = {
      head + R"("category":"App Start","action":"undefined"})",
      head + R"("category":"Game Play","action":"Play","label":"League"})",
      head + R"("category":"Score","action":"Goal","value":7})",
  };
  // Hits may arrive in any order; each once.
  std::vector<std::string> got = collector.bodies;
  std::sort(got.begin(), got.end());
  std::vector<std::string> want = expected;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  for (const auto& t : collector.types) EXPECT_EQ(t, "application/json");
  for (const auto& b : collector.bodies)
    EXPECT_EQ(b.find(kAnalyticsTestStorageKey), std::string::npos);
}

TEST_F(AnalyticsTracker, WithoutACollectorNothingIsSent) {
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  EXPECT_EQ(analytics->tracker(), nullptr);
  analytics->LogEvent("Game Play", {{"Type", "Tutorial"}}, "Play", "Tutorial");
  app->StepFrames(3);
  // Not even the object that carries out requests may have been created after three frames.
  EXPECT_EQ(World::current()->FindObjectOfType<HttpService>(true), nullptr);
  EXPECT_EQ(Lines(EventsFile()).size(), 1u);  // the events file still has it
}

// Two hits fail but one message is logged, so a player who is offline doesn't fill the log. The
// count in flight must still return to zero, or failed hits would use up the limit.
TEST_F(AnalyticsTracker, AnAbsentCollectorIsLoggedOnceAndNeverWaitedFor) {
  UseCollector("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/collect");
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  LogCapture log;
  analytics->LogEvent("Newsfeed Show");
  analytics->LogEvent("Newsfeed Close");
  ASSERT_TRUE(StepUntil([&] { return analytics->tracker()->inFlight() == 0; }));
  EXPECT_EQ(log.Count("GameEngineAnalyticsTracker: hit not delivered"), 1);
}

TEST_F(AnalyticsTracker, HitsBeyondTheLimitAreDroppedWhileTheCollectorHangs) {
  SilentListener silent;
  UseCollector(silent.Url("/collect"));
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  LogCapture log;
  // Five events more than the limit are sent without stepping a frame. The count stays at the
  // limit and one message covers all five dropped hits, yet the events file receives every event.
  for (std::size_t i = 0; i < GameEngineAnalyticsTracker::kMaxInFlight + 5; ++i)
    analytics->LogEvent("Interstitial Fetched");
  EXPECT_EQ(analytics->tracker()->inFlight(), GameEngineAnalyticsTracker::kMaxInFlight);
  EXPECT_EQ(log.Count("further hits are dropped"), 1);
  EXPECT_EQ(Lines(EventsFile()).size(), GameEngineAnalyticsTracker::kMaxInFlight + 5);
}

TEST_F(AnalyticsTracker, ClientIdIsKeptAndAMalformedOneReplaced) {
  const auto file = dataDir / "analytics" / "client-id";
  const std::string first = GameEngineAnalyticsTracker::LoadOrCreateClientID(file);
  // This is the form of a random version 4 UUID: the third group starts with 4 and the fourth with
  // 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << first;
  EXPECT_EQ(GameEngineAnalyticsTracker::LoadOrCreateClientID(file), first);
  // Opening the stream empties the file, so the valid id is gone and the next load has to notice
  // the bad text.
  std::ofstream(file) << "not an id\n";
  LogCapture log;
  const std::string replaced = GameEngineAnalyticsTracker::LoadOrCreateClientID(file);
  EXPECT_NE(replaced, first);
  // 32 hexadecimal digits and 4 hyphens make 36 characters.
  EXPECT_EQ(replaced.size(), 36u);
  EXPECT_TRUE(log.Contains("holds no client id"));
  // Getting the same id again shows that the replacement was written to the file, not just
  // returned.
  EXPECT_EQ(GameEngineAnalyticsTracker::LoadOrCreateClientID(file), replaced);
}
