/*
 * Pins down which property list texts load, what they load as, and which log line a refused one
 * leaves. Texts go straight to PropertyListReader::Parse, or to LoadFromString where a table
 * already has entries; the later tests first let PropertyListWriter produce the text and then read
 * it back. Time zone and locale are state of the whole process, so the tests that change them put
 * them back, for the sake of tests that run afterwards in the same process.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

// glibc's setlocale drops the list it builds from LOCPATH without freeing it.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this hook up by its exact name, hence the C linkage. Each line of the
  // result names a function whose leaks are not reported; in a build without the sanitizer nothing
  // calls it.
  return "leak:__argz_add_sep\n";
}

namespace {

// Wraps entries in a valid document, so a test shows only the part that matters. The body is
// copied by its length, so a NUL byte inside it survives.
std::string Doc(std::string_view dictBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" +
         std::string(dictBody) + "</dict></plist>";
}

// Repeats the tags around a common core: 2 levels of "<b>" and "</b>" around "x" give
// <b><b>x</b></b>.
std::string Nested(int levels, std::string_view open, std::string_view close,
                   std::string_view inner = "") {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

// The limits are tried just past the edge. 2147483648 is one more than a 32-bit integer holds; 512
// arrays below the root dict make 513 levels; the long string alone fills 16 MiB, so the tags
// around it push the document over. Elements inside a string count as levels too, although they
// are no values.
TEST(PropertyListReader, RefusesBadDocumentsWithAClearLine) {
  // Among the UTF-8 cases, C3 needs a following byte from 80 to BF and gets 28; C0 AF spells "/"
  // in two bytes where one is required; ED A0 80 is the surrogate U+D800, which UTF-8 may not
  // carry.
  struct Case {
    const char* what;
    std::string doc;
    const char* line;  // the logged line contains this
  } cases[] = {
      {"not XML", "<plist><dict>", "GameEnginePropertyList: XML error"},
      {"empty", "", "GameEnginePropertyList: XML error"},
      {"wrong root", "<list><dict/></list>",
       "GameEnginePropertyList: plist file missing <plist> nodes. (text)"},
      {"no root dict", "<plist version=\"1.0\"><array/></plist>",
       "GameEnginePropertyList: missing root dict from plist from text"},
      {"value where a key belongs", Doc("<string>a</string><string>b</string>"),
       "GameEnginePropertyList: the plist being loaded may be corrupt."},
      {"unknown element", Doc("<key>k</key><float>1</float>"),
       "GameEnginePropertyList: attempted to load a value from a non value type node: <float>, "
       "float"},
      {"integer with junk", Doc("<key>k</key><integer>5x</integer>"),
       "GameEnginePropertyList: did not load plist value correctly for key in node: k, "
       "<integer>, integer"},
      {"integer above 32 bits", Doc("<key>k</key><integer>2147483648</integer>"),
       "not a 32-bit integer: '2147483648'"},
      {"integer below 32 bits", Doc("<key>k</key><integer>-2147483649</integer>"),
       "not a 32-bit integer"},
      {"empty integer", Doc("<key>k</key><integer/>"), "not a 32-bit integer"},
      {"two signs", Doc("<key>k</key><integer>+-1</integer>"), "not a 32-bit integer"},
      {"hex integer", Doc("<key>k</key><integer>0x10</integer>"), "not a 32-bit integer"},
      {"real with comma", Doc("<key>k</key><real>1,5</real>"), "not a real number: '1,5'"},
      {"real with two points", Doc("<key>k</key><real>1.2.3</real>"), "not a real number"},
      {"real without exponent digits", Doc("<key>k</key><real>1e</real>"), "not a real number"},
      {"month 13", Doc("<key>k</key><date>2016-13-01T00:00:00Z</date>"), "not a date"},
      {"30 February", Doc("<key>k</key><date>2016-02-30T00:00:00Z</date>"), "not a date"},
      {"date junk", Doc("<key>k</key><date>yesterday</date>"), "not a date"},
      {"date with trailing text", Doc("<key>k</key><date>2016-05-01T14:03:27Zx</date>"),
       "not a date"},
      {"array with a bad element", Doc("<key>k</key><array><integer>1</integer><nope/></array>"),
       "non value type node"},
      {"invalid UTF-8", Doc("<key>k</key><string>\xC3\x28</string>"),
       "the document is not valid UTF-8: (text)"},
      {"overlong UTF-8", Doc("<key>k</key><string>\xC0\xAF</string>"), "not valid UTF-8"},
      {"encoded surrogate", Doc("<key>k</key><string>\xED\xA0\x80</string>"), "not valid UTF-8"},
      {"NUL byte", Doc(std::string("<key>k</key><string>a\0b</string>", 31)), "NUL"},
      {"reference to 0", Doc("<key>k</key><string>a&#0;b</string>"),
       "refers to a character that does not exist"},
      {"reference to a surrogate", Doc("<key>k</key><string>&#xD800;</string>"),
       "refers to a character that does not exist"},
      {"reference beyond U+10FFFF", Doc("<key>k</key><string>&#x110000;</string>"),
       "refers to a character that does not exist"},
      {"huge reference", Doc("<key>k</key><string>&#99999999999999;</string>"),
       "malformed character reference"},
      {"unterminated reference", Doc("<key>k</key><string>&#65</string>"),
       "malformed character reference"},
      {"entity declaration",
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist "
       "version=\"1.0\"><dict><key>k</key><string>&a;</string></dict></plist>",
       "the document declares entities"},
      {"arrays nested too deep", Doc("<key>k</key>" + Nested(512, "<array>", "</array>")),
       "nests deeper than 512 levels"},
      {"dicts nested too deep",
       Doc("<key>k</key>" + Nested(512, "<dict><key>k</key>", "</dict>", "<true/>")),
       "nests deeper than 512 levels"},
      {"elements nested too deep inside a string",
       Doc("<key>k</key><string>" + Nested(5000, "<b>", "</b>") + "</string>"),
       "nests deeper than 512 levels"},
      {"larger than 16 MiB",
       Doc("<key>k</key><string>" + std::string(16u << 20, 'a') + "</string>"),
       "the document is larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by an earlier one cannot satisfy the check.
    LogCapture cap;
    std::string error;
    EXPECT_FALSE(PropertyListReader::Parse(c.doc, &error)) << c.what;
    EXPECT_TRUE(cap.Contains(c.line)) << c.what << ": " << error;
    // The reason also goes to the caller, with the same prefix as in the log.
    EXPECT_NE(error.find("GameEnginePropertyList: "), std::string::npos) << c.what;
  }
}

TEST(PropertyListReader, NestingUpToTheLimitLoads) {
  // The root dict is level 1, so 511 arrays below it are the deepest allowed.
  auto t = PropertyListReader::Parse(Doc("<key>k</key>" + Nested(511, "<array>", "</array>")));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->Find("k")->isArray());
}

// Entries are stored as they are read and not taken back on failure: "a" stays, "b" fails, and
// reading stops before "c". A false result therefore does not mean an unchanged table; a caller
// who needs all or nothing has to load into a fresh one.
TEST(PropertyListReader, EntriesBeforeAnErrorStay) {
  GameEnginePropertyList t;
  t.setInt("old", 1);
  LogCapture cap;
  EXPECT_FALSE(t.LoadFromString(
      Doc("<key>a</key><integer>1</integer><key>b</key><integer>x</integer><key>c</key><true/>")));
  EXPECT_TRUE(t.Contains("old"));  // LoadFromString adds to what is there
  EXPECT_TRUE(t.Contains("a"));
  EXPECT_FALSE(t.Contains("b"));
  EXPECT_FALSE(t.Contains("c"));
}

TEST(PropertyListReader, AcceptedForms) {
  // Indented, with comments, CDATA, self-closing empties, character references,
  // a document type with an external location that is never fetched, a stray last key.
  const char* doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "file:///nonexistent/never-read.dtd">
<!-- a comment with &#0; that means nothing -->
<plist version="1.0">
  <dict>
    <key>s</key>
    <string>  two  blanks  </string>
    <key>blank</key><string> </string>
    <key>empty</key><string/>
    <key>refs</key><string>&#x41;&#66;&lt;&amp;</string>
    <key>cdata</key><string><![CDATA[<&#0;>]]></string>
    <key>data</key><data>SGVsbG8=</data>
    <key>d</key><dict/>
    <key>a</key><array/>
    <key>t</key><true/>
    <key>f</key><false></false>
    <key>i</key><integer>+42</integer>
    <key>r</key><real>-1.5E-05</real>
    <key>inf</key><real>inf</real>
    <key>big</key><real>1e300</real>
    <key>list</key>
    <array>
      <integer>1</integer>
      <string>x</string>
    </array>
    <key>stray</key>
  </dict>
</plist>
)";
  std::string error;
  auto t = PropertyListReader::Parse(doc, &error);
  ASSERT_TRUE(t) << error;
  // Blanks belong to the value and are not trimmed, even when the text is nothing else, as in the
  // next check.
  EXPECT_EQ(t->getString("s"), "  two  blanks  ");
  EXPECT_EQ(t->getString("blank"), " ");
  // The default "x" tells an empty string that is present from a missing key.
  EXPECT_EQ(t->getString("empty", "x"), "");
  EXPECT_EQ(t->getString("refs"), "AB<&");
  // Inside CDATA, and in the comment at the top, &#0; is plain text. The check that refuses a
  // reference to character 0 must pass over both.
  EXPECT_EQ(t->getString("cdata"), "<&#0;>");
  EXPECT_EQ(*t->Find("data")->get<std::string>(), "SGVsbG8=");
  EXPECT_TRUE(t->getPropertyList("d")->empty());
  EXPECT_TRUE(t->Find("a")->array()->empty());
  EXPECT_TRUE(*t->Find("t")->get<bool>());
  EXPECT_FALSE(*t->Find("f")->get<bool>());
  EXPECT_EQ(*t->Find("i")->get<std::int32_t>(), 42);
  EXPECT_EQ(*t->Find("r")->get<float>(), -1.5e-5f);
  EXPECT_TRUE(std::isinf(*t->Find("inf")->get<float>()));
  // 1e300 is above the largest float, about 3.4e38. It becomes infinity and is not an error.
  EXPECT_TRUE(std::isinf(*t->Find("big")->get<float>()));
  EXPECT_EQ(t->Find("list")->array()->size(), 2u);
  // A last key without a value is dropped, and the document still loads.
  EXPECT_FALSE(t->Contains("stray"));
}

// Different spellings of one instant must give the same ticks. With an offset, 12:33:27 at -0130
// is 14:03:27 UTC. Digits past the seventh are cut: .123456789 gives 1234567 ticks, where rounding
// would give 1234568.
TEST(PropertyListReader, DatesAreInstantsWrittenInUtc) {
  const DateTime when = *DateTime::FromUtc(2016, 5, 1, 14, 3, 27, 1234567);
  struct Case {
    const char* text;
    std::int64_t ticks;
  } cases[] = {
      {"2016-05-01T14:03:27.1234567Z", when.ticks()},
      {"2016-05-01T14:03:27Z", when.ticks() - 1234567},
      {"2016-05-01T16:03:27.1234567+02:00", when.ticks()},
      {"2016-05-01T12:33:27.1234567-0130", when.ticks()},
      {"2016-05-01 14:03:27.123456789Z", when.ticks()},
      {"2016-05-01T14:03Z", when.ticks() - 27 * DateTime::kTicksPerSecond - 1234567},
      {"2016-05-01T16:03:27.1234567", when.ticks()},  // local time: the zone below is UTC+2
      {"0001-01-01T00:00:00Z", 0},
  };
  const char* oldTz = std::getenv("TZ");
  // Copied because setenv below may invalidate the pointer. The pointer itself still tells an
  // unset TZ from an empty one when restoring.
  std::string saved = oldTz ? oldTz : "";
  // POSIX zone strings count westward, so -2 means two hours ahead of UTC. An invented name keeps
  // the test independent of the machine's zone files.
  setenv("TZ", "XYZ-2", 1);
  // Makes the C library take up the changed variable.
  tzset();
  for (const auto& c : cases) {
    auto d = DateTime::Parse(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->ticks(), c.ticks) << c.text;
  }
  EXPECT_EQ(when.ToLocalText(), "2016-05-01T16:03:27.1234567+02:00");
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  GameEnginePropertyList t;
  t.setDate("when", when);
  auto doc = PropertyListWriter::Write(t);
  ASSERT_TRUE(doc);
  // The file holds UTC whatever the local zone, so a save means the same instant after a move to
  // another zone.
  EXPECT_NE(doc->find("<date>2016-05-01T14:03:27.1234567Z</date>"), std::string::npos);
  auto back = PropertyListReader::Parse(*doc);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getDate("when"), when);
}

// Switches to a locale with a decimal comma, building one with localedef when
// the machine has none; false when neither works.
bool UseDecimalCommaLocale() {
  // A failed setlocale returns null and leaves the current locale as it was, so further attempts
  // can follow.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  std::string dir = ::testing::TempDir() + "bq_locales";
  // glibc searches this folder for locales, so one can be built without rights to the system's
  // own.
  setenv("LOCPATH", dir.c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;  // built by an earlier run
  std::string cmd =
      "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(PropertyListReader, NumbersIgnoreTheUserLocale) {
  // Kept as a copy, since later setlocale calls may overwrite the returned text.
  std::string old = std::setlocale(LC_ALL, nullptr);
  if (!UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is really in effect
  std::locale oldGlobal = std::locale::global(std::locale(""));
  GameEnginePropertyList t;
  t.setFloat("f", 0.5f);
  t.setDouble("d", 1234.5678);
  auto doc = PropertyListWriter::Write(t);
  // The checks wait until the locale is restored, so a failed write must be guarded against here.
  auto back = doc ? PropertyListReader::Parse(*doc) : std::nullopt;
  // Restored ahead of the ASSERT lines, which leave the test at once when they fail and would
  // otherwise hand the comma locale to the next test.
  std::locale::global(oldGlobal);
  std::setlocale(LC_ALL, old.c_str());
  ASSERT_TRUE(doc);
  // A writer that followed the locale would give 0,5, which the reader refuses as not a real
  // number.
  EXPECT_NE(doc->find("<real>0.5</real>"), std::string::npos) << *doc;
  EXPECT_NE(doc->find("<real>1234.5678</real>"), std::string::npos) << *doc;
  ASSERT_TRUE(back);
  // Written from a double but read back as a float, so the expected value is the float nearest to
  // 1234.5678.
  EXPECT_EQ(back->getFloat("d"), 1234.5678f);
}

TEST(PropertyListReader, TextWithControlCharactersAndLineEndsRoundTrips) {
  GameEnginePropertyList t;
  // Raw, this text would not survive XML: the parser turns \r\n and a lone \r into \n, XML 1.0
  // does not allow character 1, and "</string>" would close the element early.
  t.setString("s", "a\r\nb\rc\td\x01 ]]> </string>");
  auto doc = PropertyListWriter::Write(t);
  ASSERT_TRUE(doc);
  auto back = PropertyListReader::Parse(*doc);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getString("s"), t.getString("s"));
}

}  // namespace
