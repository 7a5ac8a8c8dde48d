#include "shell/xxtea.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/script_cipher_constants.h"

namespace {

using Bytes = XXTEA::Bytes;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Enciphers raw words (the last one being the length word) so that the length
// check can be driven to its exact limits.
Bytes EncipherWordsWithLength(std::size_t dataWords, std::uint32_t lengthWord, const Bytes& key) {
  std::vector<std::uint32_t> v(dataWords + 1, 0x61616161u);
  v.back() = lengthWord;
  std::uint32_t k[4] = {};
  for (std::size_t i = 0; i < key.size() && i < 16; ++i) k[i / 4] |= std::uint32_t{key[i]} << (8 * (i % 4));
  App::script_cipher::EncipherWords(v.data(), v.size(), k);
  Bytes out;
  for (std::uint32_t w : v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
  }
  return out;
}

TEST(XXTEA, RoundTripsEveryLengthAndKeySize) {
  std::mt19937 rng(20240611);
  for (std::size_t len = 0; len <= 64; ++len) {
    for (std::size_t keyLen = 0; keyLen <= 20; ++keyLen) {
      Bytes data(len), key(keyLen);
      for (auto& b : data) b = static_cast<std::uint8_t>(rng());
      for (auto& b : key) b = static_cast<std::uint8_t>(rng());
      const Bytes enc = XXTEA::Encrypt(data, key);
      ASSERT_EQ(enc.size(), len == 0 ? 0 : 4 * ((len + 3) / 4 + 1)) << len;
      const auto dec = XXTEA::Decrypt(enc, key);
      ASSERT_TRUE(dec.has_value()) << "len " << len << " key " << keyLen;
      ASSERT_EQ(*dec, data) << "len " << len << " key " << keyLen;
    }
  }
}

// Pinned ciphertexts: any change of the round constant, salt, shift amounts or
// byte layout breaks every script bundle already packed, and shows here.
TEST(XXTEA, FixedVectors) {
  struct Case {
    std::string data, key, hex, base64;
  };
  const Case cases[] = {
      {"a", "k", "aacc9e73e4763505", "qsyec+R2NQU="},
      {"Hello, World!", "0123456789abcdef", "828304337cbaddbf964bcab10e4a28f2c9851663",
       "goMEM3y63b+WS8qxDkoo8smFFmM="},
      {std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f", 16), "",
       "11ec38382f43f32508dc8e21bb53bbdd5f280878", "Eew4OC9D8yUI3I4hu1O73V8oCHg="},
      {"print('hi')\n", "abc", "b1cb220f96af2944eba2b2867ff9fe0f", "scsiD5avKUTrorKGf/n+Dw=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XXTEA::Encrypt(B(c.data), B(c.key)), FromHex(c.hex)) << c.data;
    EXPECT_EQ(XXTEA::EncryptToBase64String(c.data, c.key), c.base64) << c.data;
    EXPECT_EQ(XXTEA::DecryptBase64StringToString(c.base64, c.key), c.data);
  }
}

TEST(XXTEA, TextAndByteFormsAgree) {
  const std::string text = "módulo = {}\n", key = "k€y";
  const Bytes expected = XXTEA::Encrypt(B(text), B(key));
  EXPECT_EQ(XXTEA::Encrypt(text, B(key)), expected);
  EXPECT_EQ(XXTEA::Encrypt(B(text), key), expected);
  EXPECT_EQ(XXTEA::Encrypt(text, key), expected);
  EXPECT_EQ(XXTEA::EncryptStr(text, key), expected);
  const std::string b64 = XXTEA::EncryptToBase64String(text, key);
  EXPECT_EQ(XXTEA::EncryptToBase64String(B(text), B(key)), b64);
  EXPECT_EQ(XXTEA::EncryptToBase64String(text, B(key)), b64);
  EXPECT_EQ(XXTEA::EncryptToBase64String(B(text), key), b64);
  EXPECT_EQ(XXTEA::Decrypt(expected, key), B(text));
  EXPECT_EQ(XXTEA::DecryptBase64String(b64, B(key)), B(text));
  EXPECT_EQ(XXTEA::DecryptBase64String(b64, key), B(text));
  EXPECT_EQ(XXTEA::DecryptToString(expected, B(key)), text);
  EXPECT_EQ(XXTEA::DecryptToString(expected, key), text);
  EXPECT_EQ(XXTEA::DecryptBase64StringToString(b64, B(key)), text);
}

TEST(XXTEA, KeyIsFixedToSixteenBytes) {
  const Bytes data = B("some script");
  EXPECT_EQ(XXTEA::Encrypt(data, B("abc")), XXTEA::Encrypt(data, B(std::string("abc") + std::string(13, '\0'))));
  EXPECT_EQ(XXTEA::Encrypt(data, B("0123456789abcdefWXYZ")), XXTEA::Encrypt(data, B("0123456789abcdef")));
  EXPECT_NE(XXTEA::Encrypt(data, B("0123456789abcdeX")), XXTEA::Encrypt(data, B("0123456789abcdef")));
}

TEST(XXTEA, EmptyAndOneByte) {
  EXPECT_TRUE(XXTEA::Encrypt(Bytes{}, B("k")).empty());
  EXPECT_EQ(XXTEA::Encrypt(B("x"), B("k")).size(), 8u);
  EXPECT_EQ(XXTEA::Decrypt(Bytes{}, B("k")), Bytes{});
  EXPECT_EQ(XXTEA::EncryptToBase64String(Bytes{}, B("k")), "");
  EXPECT_EQ(XXTEA::DecryptBase64String("", B("k")), Bytes{});
}

// One to four bytes are one word, which the cipher leaves as it is: only a
// length word of 0 fits.
TEST(XXTEA, DecryptOfOneToFourBytes) {
  struct Case {
    Bytes data;
    bool empty;  // else none
  };
  const Case cases[] = {
      {{0x00}, true},       {{0x00, 0x00, 0x00}, true}, {{0, 0, 0, 0}, true},  {{0x01}, false},
      {{0, 0, 0, 0x80}, false}, {{0xFF, 0xFF}, false},  {{0, 1, 0, 0}, false},
  };
  for (const auto& c : cases) {
    const auto got = XXTEA::Decrypt(c.data, B("key"));
    if (c.empty) {
      ASSERT_TRUE(got.has_value());
      EXPECT_TRUE(got->empty());
    } else {
      EXPECT_FALSE(got.has_value()) << int(c.data[0]) << " size " << c.data.size();
    }
  }
}

TEST(XXTEA, LengthWordMustNameOneOfTheLastFourBytes) {
  const Bytes key = B("0123456789abcdef");
  const std::size_t words = 3;  // 12 data bytes
  for (std::uint32_t m = 9; m <= 12; ++m) {
    const auto got = XXTEA::Decrypt(EncipherWordsWithLength(words, m, key), key);
    ASSERT_TRUE(got.has_value()) << m;
    EXPECT_EQ(got->size(), m);
  }
  for (std::uint32_t m : {0u, 8u, 13u, 16u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(XXTEA::Decrypt(EncipherWordsWithLength(words, m, key), key).has_value()) << m;
  }
}

TEST(XXTEA, WrongKeyDamageAndTruncationGiveNone) {
  const Bytes key = B("0123456789abcdef");
  const Bytes plain = B("local t = {}\nreturn t\n");
  const Bytes enc = XXTEA::Encrypt(plain, key);
  EXPECT_FALSE(XXTEA::Decrypt(enc, B("0123456789abcdeg")).has_value());
  EXPECT_FALSE(XXTEA::Decrypt(enc, Bytes{}).has_value());
  for (std::size_t cut : {1u, 3u, 4u, 8u}) {
    EXPECT_FALSE(XXTEA::Decrypt(Bytes(enc.begin(), enc.end() - static_cast<long>(cut)), key).has_value()) << cut;
  }
  for (std::size_t at : {std::size_t{0}, enc.size() / 2, enc.size() - 1}) {
    Bytes damaged = enc;
    damaged[at] ^= 0x40;
    EXPECT_FALSE(XXTEA::Decrypt(damaged, key).has_value()) << at;
  }
  EXPECT_THROW(XXTEA::DecryptToString(enc, B("wrong")), std::invalid_argument);
}

TEST(XXTEA, InvalidBase64Throws) {
  for (const char* text : {"abc", "ab=c", "a bc", "====", "A===", "QQ=\n", "QQ==QQ==", "Q\nQ=", "QQ-_"}) {
    EXPECT_THROW(XXTEA::DecryptBase64String(text, "k"), std::invalid_argument) << text;
    EXPECT_THROW(XXTEA::DecryptBase64StringToString(text, "k"), std::invalid_argument) << text;
  }
}

TEST(XXTEA, DecodingReplacesInvalidUtf8) {
  const Bytes bad = {'a', 0xFF, 'b', 0xC3};
  EXPECT_EQ(XXTEA::DecryptToString(XXTEA::Encrypt(bad, "k"), "k"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
