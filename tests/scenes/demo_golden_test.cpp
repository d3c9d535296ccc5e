// Seeded demonstration matches pinned to golden hashes: their whole JSON
// report and a digest of where every figure and the ball stood on every frame.
// Any change to play, however small, changes a hash.
//
// When a change to play is intended (and its commit says why), rewrite the
// golden values with
//   BRASQUELL_UPDATE_GOLDEN=1 build/tests/scenes/demo_golden_tests
// and commit tests/fixtures/demo_golden.txt with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "GameTestFixture.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/Stick.h"
#include "platform/io/Paths.h"
#include "scenes/DemoMatch.h"

namespace {
const char* const kGoldenFile = BRASQUELL_TEST_FIXTURES "/demo_golden.txt";

// FNV-1a, 64 bits: simple, and the same on every machine.
class Fnv {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  // The float's bits, so -0 and 0 or a last-bit difference count as a change.
  void Vec(const glm::vec3& v) {
    for (int i = 0; i < 3; ++i) {
      std::uint32_t bits;
      std::memcpy(&bits, &v[i], sizeof bits);
      Bytes(&bits, sizeof bits);
    }
  }
  std::string Hex() const {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
  }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

struct Pinned {
  std::string json;
  std::string motion;
};

std::map<std::string, Pinned> ReadGolden() {
  std::map<std::string, Pinned> golden;
  std::ifstream in(kGoldenFile);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string name;
    Pinned p;
    if (row >> name >> p.json >> p.motion) golden[name] = p;
  }
  return golden;
}

void WriteGolden(const std::map<std::string, Pinned>& golden) {
  std::ofstream out(kGoldenFile, std::ios::trunc);
  out << "# Seeded demonstration matches: name, hash of the JSON report, digest of the motion.\n"
      << "# Rewritten by BRASQUELL_UPDATE_GOLDEN=1 build/tests/scenes/demo_golden_tests\n";
  for (const auto& [name, p] : golden) out << name << " " << p.json << " " << p.motion << "\n";
}

struct DemoCase {
  const char* name;
  std::uint64_t seed;
  int32_t level;
  int32_t time;  // the match-length setting
};

// Different levels and lengths; short ones, so the whole test takes seconds.
const DemoCase kCases[] = {
    {"easy_2min_seed11", 11, 0, 4},
    {"pro_2min_seed7", 7, 3, 4},
    {"hard_4min_seed42", 42, 2, 0},
};

// DemoMatch::Run makes its own application and resets what it used.
class DemoGoldenTest : public GameTestFixture, public ::testing::WithParamInterface<DemoCase> {
 protected:
  DemoGoldenTest() : GameTestFixture("bq_demo_golden") {}
};

TEST_P(DemoGoldenTest, PlaysExactlyAsPinned) {
  const DemoCase& c = GetParam();
  DemoOptions o;
  o.seed = c.seed;
  o.level = c.level;
  o.time = c.time;
  Fnv motion;
  o.onFrame = [&motion](const Game& g) {
    motion.Vec(g.ball->position());
    for (const Stick* s : g.stick) motion.Vec(s->pos3d);
  };
  std::string err;
  auto r = DemoMatch::Run(o, &err);
  ASSERT_TRUE(r) << err;
  std::ostringstream json;
  DemoMatch::PrintJson(*r, json);
  Fnv report;
  report.Bytes(json.str().data(), json.str().size());
  const Pinned now{report.Hex(), motion.Hex()};

  if (std::getenv("BRASQUELL_UPDATE_GOLDEN")) {
    auto golden = ReadGolden();
    golden[c.name] = now;
    WriteGolden(golden);
    GTEST_SKIP() << "golden values rewritten for " << c.name;
  }
  const auto golden = ReadGolden();
  const auto it = golden.find(c.name);
  ASSERT_NE(it, golden.end()) << "no golden values for " << c.name << " in " << kGoldenFile;
  EXPECT_EQ(now.json, it->second.json) << "the report changed:\n" << json.str();
  EXPECT_EQ(now.motion, it->second.motion) << "the figures or the ball moved differently";
}

INSTANTIATE_TEST_SUITE_P(Seeded, DemoGoldenTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
