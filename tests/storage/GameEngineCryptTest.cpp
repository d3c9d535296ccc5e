#include <openssl/evp.h>

#include <gtest/gtest.h>

#include "storage/GameEngineCrypt.h"

namespace {

const std::string kKey = "Qm7,Tz4.Vb8#Lr2/Hx6,Pw9.Nc3#Fd5/";

// One raw AES-256-ECB block, no padding, as a damaged or foreign file would hold.
std::string RawBlock(const std::string& plain16, const std::string& key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::string out(32, '\0');
  int n = 0, m = 0;
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                    reinterpret_cast<const unsigned char*>(plain16.data()), 16);
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(n + m));
  return out;
}

TEST(GameEngineCrypt, RoundTripsEveryLengthWithIso10126Padding) {
  for (std::size_t len : {0, 1, 15, 16, 17, 31, 32, 1000}) {
    std::string plain(len, 'x');
    auto enc = GameEngineCrypt::encrypt(plain, kKey);
    ASSERT_TRUE(enc) << len;
    // Always at least one byte of padding: a whole block after a multiple of 16.
    EXPECT_EQ(enc->size(), (len / 16 + 1) * 16) << len;
    auto dec = GameEngineCrypt::decrypt(*enc, kKey);
    ASSERT_TRUE(dec) << len;
    EXPECT_EQ(*dec, plain);
  }
}

TEST(GameEngineCrypt, IsStandardAesInEcbMode) {
  // The AES-256 example of the standard: the first block is the plain block alone.
  std::string key;
  for (int i = 0; i < 32; ++i) key += static_cast<char>(i);
  std::string plain;
  for (int i = 0; i < 16; ++i) plain += static_cast<char>(i * 0x11);
  auto enc = GameEngineCrypt::encrypt(plain, key);
  ASSERT_TRUE(enc);
  const unsigned char expected[] = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                    0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
  EXPECT_EQ(enc->substr(0, 16), std::string(reinterpret_cast<const char*>(expected), 16));
  // The filler of the padding block is random, its last byte is the count.
  auto again = GameEngineCrypt::encrypt(plain, key);
  EXPECT_NE(enc->substr(16), again->substr(16));
}

TEST(GameEngineCrypt, RefusesWhatCannotBeDeciphered) {
  auto good = *GameEngineCrypt::encrypt("<plist/>", kKey);
  struct Case {
    const char* what;
    std::string bytes;
    std::string key;
  } cases[] = {
      {"empty", "", kKey},
      {"shorter than a block", good.substr(0, 15), kKey},
      {"not whole blocks", good + "x", kKey},
      // A fixed block: random padding would make a wrong key pass now and then
      // (about one time in 250 the garbage ends in a plausible pad).
      {"wrong key", RawBlock(std::string("<plist/>") + std::string(8, '\x08'), kKey),
       "0123456789abcdef0123456789abcdef"},
      {"key of a wrong length", good, "short"},
      {"pad length 0", RawBlock(std::string(15, 'a') + '\0', kKey), kKey},
      {"pad length 17", RawBlock(std::string(15, 'a') + '\x11', kKey), kKey},
      {"not UTF-8 text", RawBlock(std::string(14, '\xff') + "\x02\x02", kKey), kKey},
  };
  for (const auto& c : cases) EXPECT_FALSE(GameEngineCrypt::decrypt(c.bytes, c.key)) << c.what;
  EXPECT_FALSE(GameEngineCrypt::encrypt("x", "short"));
  EXPECT_EQ(GameEngineCrypt::decrypt(RawBlock(std::string(15, 'a') + '\x01', kKey), kKey),
            std::string(15, 'a'));
}

TEST(GameEngineCrypt, Base64) {
  EXPECT_EQ(GameEngineCrypt::ToBase64(""), "");
  EXPECT_EQ(GameEngineCrypt::ToBase64("Hello"), "SGVsbG8=");
  EXPECT_EQ(GameEngineCrypt::ToBase64("Hell"), "SGVsbA==");
  EXPECT_EQ(GameEngineCrypt::ToBase64("Hel"), "SGVs");
  EXPECT_EQ(GameEngineCrypt::ToBase64("é!"), "PyE=");  // "?!"
  EXPECT_EQ(GameEngineCrypt::FromBase64("SGVs\nbG8="), "Hello");
  EXPECT_EQ(GameEngineCrypt::FromBase64("/w=="), "?");
  EXPECT_EQ(GameEngineCrypt::FromBase64(""), "");
  for (const char* bad : {"SGVsbG8", "SGV*bG8=", "SG=sbG8=", "S==="})
    EXPECT_FALSE(GameEngineCrypt::FromBase64(bad)) << bad;
}

}  // namespace
