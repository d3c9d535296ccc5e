/*
 * Checks the save tool by calling it in-process, with its output and error streams captured as
 * strings. The fixture writes a known enciphered table before each test, Run performs one command
 * on a fresh tool, and the tests compare the return code, the printed text and the file on disk.
 * Failing commands must return 1, and the file checks around them show that neither a save nor an
 * output file changes when a command is refused.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"
#include "storage/SaveTool.h"

namespace {

class SaveToolTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    GameEnginePropertyList inner;
    inner.setInt("Round", 3);
    table_.setInt("StartCount", 4);
    table_.setString("Name", "Ana");
    table_.setValue("Season", inner);
    table_.setDate("When", *DateTime::FromUtc(2016, 5, 1, 14, 3, 27));
    ASSERT_TRUE(table_.WriteFile(SavePath(), StorageSettings::StorageKeyText()));
  }

  // Each command gets its own tool, so only the files carry state from one command to the next.
  // The streams are emptied first, so the error checks see the last command alone. Default options
  // work on the fixture's save with the normal storage key.
  int Run(const std::function<int(SaveTool&)>& cmd, SaveToolOptions o = {}) {
    out_.str("");
    err_.str("");
    SaveTool tool(std::move(o), out_, err_);
    return cmd(tool);
  }
  static std::string Bytes(const std::filesystem::path& p) {
    // Binary mode keeps the bytes exactly as stored, which comparing enciphered files depends on.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Exactly one line, naming the tool.
  void ExpectOneErrorLine(const std::string& contains) {
    std::string e = err_.str();
    EXPECT_EQ(e.rfind("brasquell save: ", 0), 0u) << e;
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_NE(e.find(contains), std::string::npos) << e;
  }

  GameEnginePropertyList table_;
  std::ostringstream out_, err_;
};

TEST_F(SaveToolTest, DumpPrintsAnIndentedDocumentOfTheTable) {
  ASSERT_EQ(Run([](SaveTool& t) { return t.Dump(); }), 0);
  std::string text = out_.str();
  // Unlike the compact saved form, the dump is indented. Parsing it must still give an equal
  // table, so the added whitespace may not turn into values.
  EXPECT_NE(text.find("\n  <dict>\n    <key>"), std::string::npos) << text;
  auto back = PropertyListReader::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, table_);
}

TEST_F(SaveToolTest, Get) {
  // A plain value prints as bare text and a newline, a date with seven fraction digits and a Z,
  // and a table as an indented dict without the document around it. Keys ignore case.
  struct Case {
    const char* key;
    const char* printed;
  } cases[] = {
      {"startcount", "4\n"},
      {"Season/Round", "3\n"},
      {"When", "2016-05-01T14:03:27.0000000Z\n"},
      {"Season", "<dict>\n  <key>Round</key>\n  <integer>3</integer>\n</dict>\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run([&](SaveTool& t) { return t.Get(c.key); }), 0) << c.key;
    EXPECT_EQ(out_.str(), c.printed);
  }
  EXPECT_EQ(Run([](SaveTool& t) { return t.Get("Season/Missing"); }), 1);
  ExpectOneErrorLine("no key 'Season/Missing'");
}

TEST_F(SaveToolTest, SetStoresTypedValuesAndRefusesBadOnes) {
  // The rows build on one save, each reading the file back after the set. For New/Deeper/Key
  // neither table exists yet, so the set has to create both on the way.
  struct Good {
    const char* key;
    const char* value;
    const char* type;
    PropertyListValue expected;
  } good[] = {
      {"Name", "Bo", "string", PropertyListValue("Bo")},
      {"StartCount", "-12", "integer", PropertyListValue(std::int32_t(-12))},
      {"Volume", "0.25", "real", PropertyListValue(0.25f)},
      {"MuteMusic", "yes", "bool", PropertyListValue(true)},
      {"Season/Round", "4", "integer", PropertyListValue(std::int32_t(4))},
      {"New/Deeper/Key", "x", "string", PropertyListValue("x")},
      {"When", "2020-02-29T23:59:59Z", "date",
       PropertyListValue(*DateTime::FromUtc(2020, 2, 29, 23, 59, 59))},
  };
  for (const auto& c : good) {
    ASSERT_EQ(Run([&](SaveTool& t) { return t.Set(c.key, c.value, c.type); }), 0)
        << c.key << ": " << err_.str();
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->GetValue(c.key)) << c.key;
    EXPECT_EQ(*saved->GetValue(c.key), c.expected) << c.key;
  }
  // The round was set two rows before the last, so this also shows that later sets keep earlier
  // values. The integer 4 reads as text here.
  EXPECT_EQ(ReadSave()->getString("Season/Round"), "4");

  // Taken after the good rows, so each refused set below is compared with the file as they left
  // it.
  const std::string before = Bytes(SavePath());
  // 4294967296 is all digits but is 2 to the power 32, so it must be refused and not wrapped to 0.
  // 2021 is no leap year, while 29 February 2020 was accepted above. A decimal comma is refused, a
  // path may not pass through a string, and a double slash leaves an empty step.
  struct Bad {
    const char* key;
    const char* value;
    const char* type;
    const char* line;
  } bad[] = {
      {"StartCount", "12x", "integer", "bad value '12x' for type integer"},
      {"StartCount", "4294967296", "integer", "not a 32-bit integer"},
      {"Volume", "0,5", "real", "not a real number"},
      {"MuteMusic", "maybe", "bool", "not a boolean"},
      {"When", "2021-02-29T00:00:00Z", "date", "not a date"},
      {"Name/Sub", "x", "string", "'Name' in 'Name/Sub' is not a table"},
      {"Season//Round", "1", "integer", "empty key"},
      {"Name", "x", "colour", "unknown type"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(Run([&](SaveTool& t) { return t.Set(c.key, c.value, c.type); }), 1) << c.key;
    ExpectOneErrorLine(c.line);
    EXPECT_EQ(Bytes(SavePath()), before) << c.key;
  }
}

TEST_F(SaveToolTest, Remove) {
  ASSERT_EQ(Run([](SaveTool& t) { return t.Remove("season/round"); }), 0);
  // Removing the only key of a nested table leaves the table itself in place, empty.
  EXPECT_TRUE(ReadSave()->getPropertyList("Season")->empty());
  ASSERT_EQ(Run([](SaveTool& t) { return t.Remove("Name"); }), 0);
  EXPECT_FALSE(ReadSave()->Contains("Name"));
  EXPECT_EQ(Run([](SaveTool& t) { return t.Remove("Name"); }), 1);
  ExpectOneErrorLine("no key 'Name'");
}

TEST_F(SaveToolTest, UnreadableFilesFailWithOneLineAndStayUntouched) {
  const std::string cipher = Bytes(SavePath());
  std::ofstream(dataDir / "plain.plist") << *PropertyListWriter::Write(table_);
  // Three bytes cut from the end stand for a partly written file; the tool must report it and not
  // return part of the table.
  std::ofstream(dataDir / "damaged.plist", std::ios::binary) << cipher.substr(0, cipher.size() - 3);
  // Opening the stream is enough to create a file of zero bytes.
  std::ofstream(dataDir / "empty.plist", std::ios::binary);
  std::ofstream(dataDir / "junk.txt") << "not a property list";
  SaveToolOptions wrongKey;
  wrongKey.keyText = "0123456789abcdef0123456789abcdef";
  SaveToolOptions shortKey;
  shortKey.keyText = "short";
  // Builds options for a file in the data directory; the key text stays unset, so these rows fail
  // because of the file and not the key.
  auto file = [&](const char* name, bool plain = false) {
    SaveToolOptions o;
    o.file = dataDir / name;
    o.plain = plain;
    return o;
  };
  struct Case {
    const char* what;
    SaveToolOptions options;
    const char* line;
  } cases[] = {
      {"missing file", file("nothing.plist"), "no such file"},
      {"wrong key", wrongKey, "cannot decipher"},
      {"key of a wrong length", shortKey, "16, 24 or 32 bytes"},
      {"truncated", file("damaged.plist"), "cannot decipher"},
      {"zero bytes", file("empty.plist"), "cannot decipher"},
      {"plain file read as enciphered", file("plain.plist"), "cannot decipher"},
      {"enciphered file read as plain", file("gameData.plist", true),
       "not a readable property list"},
      {"not a property list", file("junk.txt", true), "not a readable property list: XML error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The key rows name no file, so the tool falls back to the default save, and that is the file
    // to watch.
    std::filesystem::path target = c.options.file.empty() ? SavePath() : c.options.file;
    // A missing file reads as an empty string, so the later comparison also notices if Set creates
    // one with content.
    std::string before = Bytes(target);
    EXPECT_EQ(Run([](SaveTool& t) { return t.Dump(); }, c.options), 1);
    ExpectOneErrorLine(c.line);
    // Set has to load the table before it can change it. If it went on with an empty table after a
    // failed load, it would overwrite a file that another key might still open.
    EXPECT_EQ(Run([](SaveTool& t) { return t.Set("Name", "x", "string"); }, c.options), 1);
    EXPECT_EQ(Bytes(target), before);
  }
}

TEST_F(SaveToolTest, DecryptAndEncryptConvertBetweenTheForms) {
  const auto plainPath = dataDir / "plain.plist";
  const auto againPath = dataDir / "again.plist";
  ASSERT_EQ(Run([&](SaveTool& t) { return t.Decrypt(SavePath(), plainPath); }), 0);
  // Decrypt writes the same compact text as the writer, not the indented form of the dump.
  EXPECT_EQ(Bytes(plainPath), *PropertyListWriter::Write(table_));
  ASSERT_EQ(Run([&](SaveTool& t) { return t.Encrypt(plainPath, againPath); }), 0);
  GameEnginePropertyList back;
  // Only the table is compared, through a load with the normal key; the enciphered bytes are not
  // compared with the original save.
  ASSERT_TRUE(back.LoadFromFile(againPath, StorageSettings::StorageKeyText()));
  EXPECT_EQ(back, table_);

  // Failures leave the output alone.
  std::ofstream(againPath) << "keep";
  // This is well-formed XML with an array at the root, so it gets past the XML parser and fails on
  // the missing dict.
  std::ofstream(dataDir / "junk.txt") << "<plist><array/></plist>";
  SaveToolOptions wrongKey;
  wrongKey.keyText = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(Run([&](SaveTool& t) { return t.Decrypt(SavePath(), againPath); }, wrongKey), 1);
  ExpectOneErrorLine("cannot decipher");
  EXPECT_EQ(Run([&](SaveTool& t) { return t.Encrypt(dataDir / "junk.txt", againPath); }), 1);
  ExpectOneErrorLine("missing root dict");
  // The input is already plain, so there is nothing to decipher and the command must fail without
  // copying it.
  EXPECT_EQ(Run([&](SaveTool& t) { return t.Decrypt(plainPath, againPath); }), 1);
  // One comparison covers all three failures, since any of them would have replaced the text.
  EXPECT_EQ(Bytes(againPath), "keep");
}

}  // namespace
