/*
 * Checks the property-list table, its typed and path reads, and the XML writer and reader that
 * carry it to and from text. Many cases build a table with setters and read it back directly or
 * through RoundTrip, which writes the table, parses the text and returns the new table. The
 * merging case feeds raw dict bodies to Parse instead, since setters cannot produce a repeated
 * key. Cases about refusals, mismatches and dumps inspect the log through a LogCapture, which has
 * to exist before the calls it watches.
 */
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

namespace {

// Wraps the entries in a document without a DOCTYPE, which the reader has to accept. If parsing
// fails, the check prints the document and an empty table comes back, so the caller's later checks
// still run.
GameEnginePropertyList Parse(std::string_view dictBody) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" +
                    std::string(dictBody) + "</dict></plist>";
  auto t = PropertyListReader::Parse(doc);
  EXPECT_TRUE(t) << doc;
  return t.value_or(GameEnginePropertyList());
}

GameEnginePropertyList RoundTrip(const GameEnginePropertyList& t) {
  auto doc = PropertyListWriter::Write(t);
  EXPECT_TRUE(doc);
  auto back = PropertyListReader::Parse(*doc);
  EXPECT_TRUE(back) << *doc;
  // The result is built from the written text alone, so comparing it with the input tests writer
  // and reader together.
  return back.value_or(GameEnginePropertyList());
}

TEST(PropertyList, KeysIgnoreCaseAndKeepFirstSpelling) {
  GameEnginePropertyList t;
  t.setBool("MuteMusic", true);
  EXPECT_TRUE(t.getBool("mutemusic"));
  t.setBool("MUTEMUSIC", false);
  // The second set differs only in case, so it replaces the value of the existing entry: one entry
  // remains, now false, still spelled MuteMusic.
  EXPECT_EQ(t.size(), 1u);
  EXPECT_FALSE(t.getBool("MuteMusic"));
  EXPECT_EQ(t.begin()->key, "MuteMusic");
  // Beyond ASCII too, whatever the locale.
  t.setInt("ÉQUIPE_Ω", 3);
  EXPECT_EQ(t.getInt("équipe_ω"), 3);
}

TEST(PropertyList, EmptyTableIsAnEmptyDict) {
  GameEnginePropertyList t;
  auto doc = PropertyListWriter::Write(t);
  ASSERT_TRUE(doc);
  EXPECT_NE(doc->find("<dict/>"), std::string::npos) << *doc;
  EXPECT_EQ(doc->find('\n'), std::string::npos);
  auto back = PropertyListReader::Parse(*doc);
  // An empty table is a successful parse with no entries, which callers must be able to tell from
  // a failed one.
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->empty());
}

TEST(PropertyList, DocumentForm) {
  GameEnginePropertyList t;
  t.setString("a", "x<&>y");
  auto doc = PropertyListWriter::Write(t);
  ASSERT_TRUE(doc);
  // Comparing the whole string pins the compact form: the declaration, the DOCTYPE and no
  // whitespace between elements. Any change to the written form shows up here.
  EXPECT_EQ(*doc,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD "
            "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist "
            "version=\"1.0\"><dict><key>a</key><string>x&lt;&amp;&gt;y</string></dict></plist>");
}

TEST(PropertyList, EveryKindRoundTrips) {
  GameEnginePropertyList nested;
  nested.setInt("n", -7);
  PropertyListArray list{PropertyListValue("s"), PropertyListValue(std::int32_t(1)),
                         PropertyListValue(true), PropertyListValue(GameEnginePropertyList())};
  GameEnginePropertyList t;
  t.setString("text", "héllo \"wörld\" ' \t\n end");
  // An XML reader that drops blank text would return these three spaces as an empty string, and
  // the final comparison would fail.
  t.setString("blank", "   ");
  t.setString("empty", "");
  // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
  // int, so negating that literal would give a wider type.
  t.setInt("int", -2147483647 - 1);
  t.setFloat("float", 1e-5f);
  t.setBool("yes", true);
  t.setBool("no", false);
  // The last argument is a fraction of a second, so equality fails if the written date drops it.
  t.setDate("date", *DateTime::FromUtc(2016, 5, 1, 14, 3, 27, 1234567));
  t.setValue("nested", nested);
  t.setValue("list", list);
  t.setValue("emptyList", PropertyListArray{});
  EXPECT_EQ(RoundTrip(t), t);
}

// The table holds more kinds than the reader returns. A double comes back as a float, a 16-bit
// integer as a 32-bit one, and an unsigned byte, written as data, as the string "200". Equality
// with the original table therefore cannot be expected here.
TEST(PropertyList, NumbersAndOtherKindsComeBackAsTheReaderKinds) {
  GameEnginePropertyList t;
  t.setDouble("d", 0.1);
  t.setValue("i16", PropertyListValue(std::int16_t(-5)));
  t.setLong("i64", 1234567890123LL);
  t.setValue("u8", PropertyListValue(std::uint8_t(200)));
  auto doc = PropertyListWriter::Write(t);
  ASSERT_TRUE(doc);
  EXPECT_NE(doc->find("<real>0.1</real>"), std::string::npos);
  EXPECT_NE(doc->find("<data>200</data>"), std::string::npos);
  // A 64-bit integer beyond 32 bits cannot be read back: the load fails there.
  EXPECT_NE(doc->find("<integer>1234567890123</integer>"), std::string::npos);
  EXPECT_FALSE(PropertyListReader::Parse(*doc));
  // One unreadable integer fails the whole parse, so this entry has to go before the others can
  // make the round trip.
  t.Remove("i64");
  GameEnginePropertyList back = RoundTrip(t);
  ASSERT_TRUE(back.Find("d")->get<float>());
  EXPECT_EQ(*back.Find("d")->get<float>(), 0.1f);
  EXPECT_EQ(*back.Find("i16")->get<std::int32_t>(), -5);
  EXPECT_EQ(*back.Find("u8")->get<std::string>(), "200");
}

// The float 12345678 is rounded to seven significant digits, giving 1.234568E+07, while the double
// keeps its fifteen. Trailing zeros are dropped, so 100 has no decimal point, and an exponent has
// at least two digits, as in 1E-05.
TEST(PropertyList, RealsAreWrittenWithTheirSignificantDigits) {
  struct Case {
    PropertyListValue v;
    const char* text;
  } cases[] = {
      {PropertyListValue(0.1f), "0.1"},
      {PropertyListValue(1e-5f), "1E-05"},
      {PropertyListValue(12345678.f), "1.234568E+07"},
      {PropertyListValue(3.14159265358979), "3.14159265358979"},
      {PropertyListValue(100.0f), "100"},
      {PropertyListValue(-0.5), "-0.5"},
      {PropertyListValue(1e300), "1E+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToText(), c.text);
}

// What a repeated key does depends on the kind of value. Tables merge entry by entry: a=1, then
// b=2 and A=3, leaves two entries with a at 3. Arrays are appended, giving x, y, 4. For strings
// the last one wins.
TEST(PropertyList, RepeatedKeysMerge) {
  LogCapture cap;
  auto t = Parse(
      "<key>T</key><dict><key>a</key><integer>1</integer></dict>"
      "<key>t</key><dict><key>b</key><integer>2</integer><key>A</key><integer>3</integer></dict>"
      "<key>L</key><array><string>x</string></array>"
      "<key>l</key><array><string>y</string><integer>4</integer></array>"
      "<key>S</key><string>first</string><key>s</key><string>last</string>"
      "<key>K</key><integer>1</integer><key>k</key><real>2.5</real>");
  const GameEnginePropertyList* table = t.getPropertyList("T");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 2u);
  EXPECT_EQ(table->getInt("a"), 3);
  EXPECT_EQ(table->getInt("b"), 2);
  const PropertyListArray* list = t.GetValue("L")->array();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[1].ToText(), "y");
  EXPECT_EQ(t.getString("S"), "last");
  // The integer 1 and the real 2.5 are different kinds, so the later value replaces the earlier
  // one and a log line names the new value, the old value and the key as spelled the second time.
  EXPECT_FLOAT_EQ(t.getFloat("K"), 2.5f);
  EXPECT_TRUE(cap.Contains(
      "GameEnginePropertyList: value type mismatch for overlapping key (will replace old value "
      "with new one): 2.5, 1, k"));
}

TEST(PropertyList, TypedReads) {
  GameEnginePropertyList t;
  t.setString("Yes", "Yes");
  t.setString("TrueText", "true");
  t.setDouble("two5", 2.5);
  t.setDouble("three5", 3.5);
  t.setFloat("neg", -2.5f);
  t.setString("num", " 42 ");
  t.setBool("flag", true);
  t.setInt("zero", 0);
  t.setString("junk", "12x");
  EXPECT_TRUE(t.getBool("Yes"));
  // The text "true" reads as false, while "Yes" reads as true. The default is true here to show
  // that the stored text was converted and the default was not used.
  EXPECT_FALSE(t.getBool("TrueText", true));
  EXPECT_TRUE(t.getBool("flag"));
  EXPECT_FALSE(t.getBool("zero", true));
  EXPECT_TRUE(t.getBool("two5"));
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  EXPECT_EQ(t.getInt("two5"), 2);
  EXPECT_EQ(t.getInt("three5"), 4);
  EXPECT_EQ(t.getInt("neg"), -2);
  EXPECT_EQ(t.getInt("num"), 42);
  EXPECT_EQ(t.getInt("flag"), 1);
  // Blanks around a number are accepted, as in " 42 ", but a trailing letter makes the whole text
  // invalid: the default comes back, not 12.
  EXPECT_EQ(t.getInt("junk", -1), -1);
  EXPECT_EQ(t.getInt("missing", 9), 9);
  EXPECT_DOUBLE_EQ(t.getDouble("num"), 42.0);
  EXPECT_EQ(t.getString("flag"), "True");
  EXPECT_EQ(t.getString("missing", "d"), "d");
  EXPECT_EQ(t.getDate("num", DateTime::MinValue()), DateTime::MinValue());
}

TEST(PropertyList, AddInt) {
  GameEnginePropertyList t;
  EXPECT_EQ(t.addInt("n", 5), 5);
  // A missing key counts from zero, so the first call stores 5; this one finds the same entry
  // despite the case and makes it 7.
  EXPECT_EQ(t.addInt("N", 2), 7);
  t.setInt("max", 2147483647);
  // The sum wraps around to the smallest 32-bit integer instead of stopping at the largest.
  EXPECT_EQ(t.addInt("max", 1), -2147483647 - 1);
  t.setString("text", "3");
  EXPECT_EQ(t.addInt("text", 1), 1);  // not an integer: replaced
}

TEST(PropertyList, Paths) {
  GameEnginePropertyList inner;
  inner.setInt("b", 2);
  GameEnginePropertyList t;
  t.setValue("a", inner);
  t.setInt("plain", 1);
  EXPECT_EQ(t.getInt("a/b"), 2);
  EXPECT_EQ(t.getInt("A/B"), 2);
  // The default comes back whether the last key is missing, the first table is missing, or a step
  // such as "plain" holds an integer and not a table.
  EXPECT_EQ(t.getInt("a/c", -1), -1);
  EXPECT_EQ(t.getInt("x/b", -1), -1);
  EXPECT_EQ(t.getInt("plain/b", -1), -1);
  EXPECT_EQ(t.GetValueForPath("x/b", PropertyListValue("def")).ToText(), "def");
  ASSERT_TRUE(t.getPropertyList("a"));
  EXPECT_EQ(t.getPropertyList("a")->size(), 1u);
  EXPECT_FALSE(t.getPropertyList("plain"));
  // A key holding "/" is stored as is but looked up as a path.
  t.setInt("a/b", 5);
  EXPECT_EQ(t.getInt("a/b"), 2);
  // Find takes the whole text as one key and does not split it at the slash, so it reaches the 5
  // that getInt cannot.
  EXPECT_EQ(t.Find("a/b")->ToText(), "5");
}

TEST(PropertyList, RefusesKeysAndTextItCouldNotWrite) {
  GameEnginePropertyList t;
  LogCapture cap;
  t.setString("", "x");
  // The length is passed explicitly because the string would otherwise end at the zero byte and be
  // a valid "a".
  t.setString("bad", std::string("a\0b", 3));
  t.setString("bad2", "\xff");
  EXPECT_TRUE(t.empty());
  // One refusal each for the empty key, the embedded zero byte and the byte 0xff, which is not
  // valid UTF-8. A refused set adds no entry.
  EXPECT_EQ(cap.Count("GameEnginePropertyList: refused"), 3);
}

TEST(PropertyList, RemoveKeysAndDump) {
  GameEnginePropertyList inner;
  inner.setInt("x", 1);
  GameEnginePropertyList t;
  t.setInt("keep", 1);
  t.setInt("drop1", 2);
  t.setInt("drop2", 3);
  t.setValue("inner", inner);
  t.RemoveKeys([](const GameEnginePropertyList&, const GameEnginePropertyList::Entry& e) {
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // Entries for which it returns true are removed.
    return e.key.rfind("drop", 0) == 0;
  });
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.getInt("keep"), 1);
  EXPECT_FALSE(t.Contains("DROP1"));
  LogCapture cap;
  // The dump goes to the log, and the argument is the starting indent: entries of the nested table
  // appear two columns deeper, at four.
  t.Dump(2);
  EXPECT_TRUE(cap.Contains("  'keep' => '1'"));
  EXPECT_TRUE(cap.Contains("  'inner' => 'GameEnginePropertyList(1 entries)'"));
  EXPECT_TRUE(cap.Contains("    'x' => '1'"));
}

}  // namespace
