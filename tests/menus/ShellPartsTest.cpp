// The small rules of the main menu: dotted versions, which addresses are
// opened, and the floating logo's path.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "menus/GameVersion.h"
#include "menus/LinkOpener.h"
#include "menus/MenuLogo.h"

namespace {
TEST(GameVersion, ComparesDottedNumbersPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Parts compare as numbers, so 9 is below 10 although "1.9" sorts after "1.10" as text. The
  // first differing part decides, and a missing part ranks below a written 0. Four parts are
  // accepted and five are not.
  const Case cases[] = {
      {"1.9", "1.10", -1},
      {"1.10", "1.9", 1},
      {"1.9", "1.9", 0},
      {"1.9", "1.9.0", -1},
      {"1.9.0", "1.9", 1},
      {"2", "1.99.99.99", 1},
      {"0.1.0", "0.1.1", -1},
      {"1.2.3.4", "1.2.3.5", -1},
      // Not versions: never lower, so never an update dialog.
      {"1.9", "", 0},
      {"1.9", "soon", 0},
      {"1.9", "1..2", 0},
      {"1.9", "1.2.3.4.5", 0},
      {"1.9", "-1.2", 0},
      {"1.9", "1.10 beta", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(GameVersion::Compare(c.a, c.b), c.expected);
  }
}

TEST(LinkOpener, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://store.example/brasquell", true},
      {"http://store.example/app?id=1&x=2", true},
      {"", false},
      {"https://", false},
      {"ftp://store.example/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://store.example/a b", false},
      {"https://store.example/\n--help", false},
      {"-https://store.example/", false},
      {"HTTPS://store.example/", false},
  };
  std::vector<std::string> opened;
  // Stands in for the real opener, so the test starts no browser and can count the calls.
  LinkOpener::SetOpenerForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    EXPECT_EQ(LinkOpener::Open(c.url), c.opened);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
  }
  // The replacement refers to the local vector and must be gone before the vector is.
  LinkOpener::SetOpenerForTests(nullptr);
}

TEST(MenuLogo, SwingsRepeatWithTheirPeriods) {
  const glm::vec3 org{250.0f, 880.0f, 0.0f};
  const float pi = std::numbers::pi_v<float>;
  for (float scale : {1.0f, 0.5f}) {
    for (float t : {0.0f, 0.37f, 1.9f, 7.25f}) {
      SCOPED_TRACE(t);
      const glm::vec3 p = MenuLogo::PositionAt(org, scale, t);
      // Horizontal every 2 pi / 3 s, vertical every pi / 2 s.
      EXPECT_NEAR(MenuLogo::PositionAt(org, scale, t + 2 * pi / 3).x, p.x, 1e-3f);
      EXPECT_NEAR(MenuLogo::PositionAt(org, scale, t + pi / 2).y, p.y, 1e-3f);
      // Scale shrinks the swing: at 0.5 the logo stays within 25 across and 20 up or down. The
      // turn below takes no scale.
      EXPECT_LE(std::abs(p.x - org.x), 50.0f * scale + 1e-3f);
      EXPECT_LE(std::abs(p.y - org.y), 40.0f * scale + 1e-3f);
      EXPECT_LE(std::abs(MenuLogo::TurnAt(t)), 20.0f);
    }
  }
  // Half a horizontal period on from a crossing it is on the other side.
  EXPECT_NEAR(MenuLogo::PositionAt(org, 1.0f, pi / 6).x, org.x + 50.0f, 1e-3f);
  // A quarter period is pi / 6 and three quarters are pi / 2, so the two extremes lie half a
  // period apart: x is 300 and then 200.
  EXPECT_NEAR(MenuLogo::PositionAt(org, 1.0f, pi / 2).x, org.x - 50.0f, 1e-3f);
  EXPECT_NEAR(MenuLogo::PositionAt(org, 1.0f, 0.0f).y, org.y + 40.0f, 1e-3f);
}
}  // namespace
