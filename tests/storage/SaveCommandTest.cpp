// The `brasquell save` command line as players and scripts use it.
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/StorageSettings.h"

namespace {

struct Result {
  int code;
  std::string out, err;
};

// Runs the built executable through a shell against a data directory that SetUp fills with an
// enciphered save, so argument parsing, exit codes and both output streams are tested together.
class SaveCommandTest : public GameTestFixture {
 protected:
  SaveCommandTest() : GameTestFixture("bq_savecmd") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    GameEnginePropertyList t;
    t.setInt("StartCount", 2);
    t.setString("Name", "Ana");
    ASSERT_TRUE(t.WriteFile(dataDir / "gameData.plist", StorageSettings::StorageKeyText()));
  }

  Result Run(const std::string& args) {
    std::string errFile = (dataDir / "stderr.txt").string();
    // Changing into the data directory lets the cases use bare file names such as plain.plist.
    // popen pipes stdout only, so stderr goes to a file.
    std::string cmd = "cd " + dataDir.string() + " && " + std::string(BRASQUELL_EXE) +
                      " --data-dir " + dataDir.string() + " save " + args + " 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the command to end, so the stderr file is complete before it is read.
    int rc = pclose(p);
    std::ifstream e(errFile);
    // An exit status exists only after a normal exit; a run ended by a signal gives -1, which no
    // case expects.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out,
            std::string(std::istreambuf_iterator<char>(e), {})};
  }
};

// The rows share one data directory and must stay in order. Decrypt creates plain.plist, which
// later rows read and encrypt into copy.plist, and the second "remove Name" fails because the
// first succeeded. Code 2 marks a bad argument and code 1 a command that could not be carried out.
// The refused set of StartCount leaves the 2 that the decrypted copy must still show.
TEST_F(SaveCommandTest, CommandsAndExitCodes) {
  struct Case {
    std::string args;
    int code;
    const char* out;  // stdout contains this (0: nothing checked)
    const char* err;  // stderr contains this; with code 1, it is the only line
  } cases[] = {
      {"get StartCount", 0, "2\n", ""},
      {"set Season/Round 3 --type integer", 0, "", ""},
      {"get season/round", 0, "3\n", ""},
      {"dump", 0, "<key>Season</key>", ""},
      {"set StartCount x --type integer", 2, "", "bad value 'x' for type integer"},
      {"get Missing", 1, "", "no key 'Missing'"},
      {"remove Name", 0, "", ""},
      {"remove Name", 1, "", "no key 'Name'"},
      {"--key-text 0123456789abcdef0123456789abcdef dump", 1, "", "cannot decipher"},
      {"--file nothing.plist dump", 1, "", "no such file"},
      {"decrypt gameData.plist plain.plist", 0, "", ""},
      {"--plain --file plain.plist get StartCount", 0, "2\n", ""},
      {"encrypt plain.plist copy.plist", 0, "", ""},
      {"--file copy.plist get season/round", 0, "3\n", ""},
      {"--plain --file copy.plist dump", 1, "", "not a readable property list"},
      {"set A 1 --type colour", 2, "", "--type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (*c.out) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    // An empty expected text is found in any string, so rows with "" check nothing here.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    if (c.code == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.err.rfind("brasquell save: ", 0), 0u) << r.err;
    }
    // The key never shows.
    EXPECT_EQ(r.out.find(StorageSettings::StorageKeyText()), std::string::npos);
    EXPECT_EQ(r.err.find(StorageSettings::StorageKeyText()), std::string::npos);
  }
}

}  // namespace
