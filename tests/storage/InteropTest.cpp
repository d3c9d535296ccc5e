// Files exchanged with Python's plistlib and the openssl command line.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

namespace {

// 32 characters, the key length AES-256 needs. They are used as raw bytes here and passed to
// openssl in hexadecimal.
const std::string kKey = "Qm7,Tz4.Vb8#Lr2/Hx6,Pw9.Nc3#Fd5/";

std::filesystem::path Temp(const std::string& name) {
  // Per test: ctest runs the cases in parallel.
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return std::filesystem::path(::testing::TempDir()) / ("bq_interop_" + test + "_" + name);
}

// Runs a shell command; its exit code, and its output in `out`.
int Shell(const std::string& cmd, std::string* out = nullptr) {
  // popen captures standard output only, which is why Python() below adds 2>&1 to get tracebacks
  // into the log.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::string text;
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  // Comes after reading to the end: pclose waits for the command, and a command still writing into
  // a full pipe would not finish.
  int rc = pclose(p);
  if (out) *out = text;
  // A shell ended by a signal has no exit code and gives -1, as does a failed popen, so callers
  // need only compare with 0.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

int Python(const std::string& script, std::string* out = nullptr) {
  auto path = Temp("script.py");
  // Going through a file spares the script any shell quoting. The temporary stream is closed
  // before Python opens the file.
  std::ofstream(path) << script;
  return Shell("python3 " + path.string() + " 2>&1", out);
}

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The loop variable is unsigned on purpose: byte 0xe9 gives the indexes 14 and 9, thus "e9", while
// a signed char would be negative and index outside the digits.
std::string Hex(std::string_view s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Python writes the document and our reader loads it, so both sides have to agree on the format
// and not merely our writer with our reader.
TEST(Interop, ReadsEveryKindWrittenByPlistlib) {
  auto file = Temp("from_python.plist");
  std::string log;
  ASSERT_EQ(Python(R"(
import plistlib, datetime
doc = {
  'Text': 'héllo <&> "wörld"', 'Empty': '', 'Int': -42, 'Min': -2147483648, 'Max': 2147483647,
  'Real': 0.1, 'Tiny': 1e-05, 'Inf': float('inf'), 'Yes': True, 'No': False,
  'When': datetime.datetime(2016, 5, 1, 14, 3, 27), 'Blob': b'Hello',
  'Nested': {'Inner': {'Deep': 7}, 'EmptyDict': {}}, 'List': ['a', 1, 2.5, True, {'k': 'v'}, []],
  'MuteMusic': True,
}
with open(')" + file.string() +
                       R"(', 'wb') as f:
    plistlib.dump(doc, f, fmt=plistlib.FMT_XML)
)",
                   &log),
            0)
      << log;
  std::string error;
  auto t = PropertyListReader::LoadFile(file, &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->getString("Text"), "héllo <&> \"wörld\"");
  EXPECT_EQ(t->getString("Empty", "x"), "");
  EXPECT_EQ(*t->Find("Int")->get<std::int32_t>(), -42);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(t->getInt("Min"), -2147483647 - 1);
  EXPECT_EQ(t->getInt("Max"), 2147483647);
  // Reals are held as float, so the comparison is with 0.1f and not with the double 0.1.
  EXPECT_EQ(*t->Find("Real")->get<float>(), 0.1f);
  EXPECT_EQ(*t->Find("Tiny")->get<float>(), 1e-5f);
  EXPECT_TRUE(std::isinf(t->getFloat("Inf")));
  EXPECT_TRUE(*t->Find("Yes")->get<bool>());
  EXPECT_FALSE(*t->Find("No")->get<bool>());
  EXPECT_EQ(t->getDate("When"), *DateTime::FromUtc(2016, 5, 1, 14, 3, 27));
  // "data" is text, not decoded; plistlib lays it out on its own lines.
  std::string blob = t->getString("Blob");
  EXPECT_NE(blob.find("SGVsbG8="), std::string::npos);
  // Slashes in a key walk down through nested dicts.
  EXPECT_EQ(t->getInt("Nested/Inner/Deep"), 7);
  EXPECT_TRUE(t->getPropertyList("Nested/EmptyDict")->empty());
  const PropertyListArray* list = t->Find("List")->array();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 6u);
  EXPECT_EQ((*list)[0], PropertyListValue("a"));
  EXPECT_EQ((*list)[1], PropertyListValue(std::int32_t(1)));
  EXPECT_EQ((*list)[2], PropertyListValue(2.5f));
  EXPECT_EQ((*list)[3], PropertyListValue(true));
  // Stored as 'k': keys are found regardless of case, as with "mutemusic" below.
  EXPECT_EQ((*list)[4].dict()->getString("K"), "v");
  EXPECT_TRUE((*list)[5].array()->empty());
  EXPECT_TRUE(t->getBool("mutemusic"));
}

TEST(Interop, PlistlibReadsOurDocuments) {
  GameEnginePropertyList nested;
  nested.setInt("Deep", 7);
  nested.setValue("EmptyDict", GameEnginePropertyList());
  GameEnginePropertyList t;
  // Each part strains the escaping: markup characters, a CDATA end mark and a carriage return. An
  // XML parser turns a raw \r\n into \n, so the \r must be written in a form that survives for
  // Python to see it.
  t.setString("Text", "héllo <&> \"wörld\" ]]> a\r\nb");
  t.setString("Empty", "");
  t.setInt("Int", -2147483647 - 1);
  t.setValue("Short", PropertyListValue(std::int16_t(-5)));
  // Goes beyond 32 bits, which our own reader refuses in an integer element; Python takes it.
  t.setLong("Long", 1234567890123LL);
  // Has to be written as 0.1, the short form of the float. Python compares with its double 0.1,
  // and the widened float, about 0.10000000149, would not be equal.
  t.setFloat("Float", 0.1f);
  t.setDouble("Double", 3.14159265358979);
  t.setDouble("Small", 1e-5);
  t.setBool("Yes", true);
  t.setBool("No", false);
  t.setValue("Nested", nested);
  t.setValue("List", PropertyListArray{PropertyListValue("a"), PropertyListValue(std::int32_t(1)),
                                       PropertyListValue(2.5f), PropertyListValue(false),
                                       PropertyListValue(PropertyListArray{})});
  // The last argument counts ticks of 100 ns, so 1234567 is .1234567 s. Python keeps microseconds,
  // hence 123456 in the script.
  t.setDate("When", *DateTime::FromUtc(2016, 5, 1, 14, 3, 27, 1234567));
  auto file = Temp("from_us.plist");
  // Without a key the file is plain XML, which plistlib can load.
  ASSERT_TRUE(t.WriteFile(file, std::nullopt));
  std::string log;
  // plistlib reads dates only without a fraction; the date is checked with
  // Python's own ISO 8601 parser instead, every other value through plistlib.
  EXPECT_EQ(Python(R"(
import plistlib, re, datetime, sys
text = open(')" + file.string() +
                       R"(', 'rb').read()
dates = re.findall(rb'<date>([^<]*)</date>', text)
assert dates == [b'2016-05-01T14:03:27.1234567Z'], dates
when = datetime.datetime.fromisoformat(dates[0].decode())
assert when == datetime.datetime(2016, 5, 1, 14, 3, 27, 123456, tzinfo=datetime.timezone.utc), when
doc = plistlib.loads(re.sub(rb'<key>When</key><date>[^<]*</date>', b'', text))
expected = {
  'Text': 'héllo <&> "wörld" ]]> a\r\nb', 'Empty': '', 'Int': -2147483648, 'Short': -5,
  'Long': 1234567890123, 'Float': 0.1, 'Double': 3.14159265358979, 'Small': 1e-05,
  'Yes': True, 'No': False, 'Nested': {'Deep': 7, 'EmptyDict': {}},
  'List': ['a', 1, 2.5, False, []],
}
if doc != expected:
    print(doc); sys.exit(1)
)",
                   &log),
            0)
      << log;
}

TEST(Interop, CiphertextMatchesTheOpensslCommand) {
  const std::string doc = *PropertyListWriter::Write(GameEnginePropertyList());
  auto cipherFile = Temp("ours.bin");
  auto plainFile = Temp("plain.bin");
  auto enc = GameEngineCrypt::encrypt(doc, kKey);
  ASSERT_TRUE(enc);
  std::ofstream(cipherFile, std::ios::binary) << *enc;
  // With -nopad openssl leaves the padding in its output, where the checks below can look at it.
  // Its own check would also refuse our random filler, since it expects each padding byte to equal
  // the count.
  ASSERT_EQ(Shell("openssl enc -d -aes-256-ecb -nopad -K " + Hex(kKey) + " -in " +
                  cipherFile.string() + " -out " + plainFile.string()),
            0);
  std::string padded = Bytes(plainFile);
  // A text of 40 bytes gets 8 bytes of padding; one of 48 gets a whole block of 16, so there is
  // always a count to read.
  std::size_t pad = doc.size() % 16 == 0 ? 16 : 16 - doc.size() % 16;
  ASSERT_EQ(padded.size(), doc.size() + pad);
  EXPECT_EQ(padded.substr(0, doc.size()), doc);
  EXPECT_EQ(static_cast<unsigned char>(padded.back()), pad);

  // The other way: openssl enciphers our padded text, and we read the file.
  for (std::size_t extra : {0, 15}) {
    // Blanks after the closing tag are still valid XML, so the file loads either way. Fifteen of
    // them change the pad length: 8 becomes 9, and 16 becomes 1.
    std::string text = doc + std::string(extra, ' ');
    std::size_t n = 16 - text.size() % 16;
    // The filler is arbitrary; decryption may rely on the last byte alone, which holds the count.
    std::string input = text + std::string(n - 1, '\x5a') + static_cast<char>(n);
    std::ofstream(plainFile, std::ios::binary) << input;
    ASSERT_EQ(Shell("openssl enc -e -aes-256-ecb -nopad -K " + Hex(kKey) + " -in " +
                    plainFile.string() + " -out " + cipherFile.string()),
              0);
    EXPECT_EQ(GameEngineCrypt::decrypt(Bytes(cipherFile), kKey), text);
    GameEnginePropertyList t;
    EXPECT_TRUE(t.LoadFromFile(cipherFile, kKey));
  }
}

}  // namespace
