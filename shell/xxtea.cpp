#include "shell/xxtea.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <utf8.h>

#include "shell/script_cipher_constants.h"

namespace {

using Bytes = XXTEA::Bytes;
namespace sc = App::script_cipher;

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Little-endian packing: byte i goes to word i / 4 at bit 8 * (i % 4). The
// caller has zeroed the last word so that a short tail reads as zeros.
void LoadWords(std::span<const std::uint8_t> src, std::uint32_t* dst) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(dst, src.data(), src.size());
  } else {
    for (std::size_t i = 0; i < src.size(); ++i) {
      if (i % 4 == 0) dst[i / 4] = 0;
      dst[i / 4] |= static_cast<std::uint32_t>(src[i]) << (8 * (i % 4));
    }
  }
}

void StoreBytes(const std::uint32_t* src, std::uint8_t* dst, std::size_t count) {
  if (count == 0) return;  // dst may be null
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(dst, src, count);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      dst[i] = static_cast<std::uint8_t>(src[i / 4] >> (8 * (i % 4)));
    }
  }
}

// The key fixed to 16 bytes (zero-padded or cut) and read as 4 words.
struct KeyWords {
  std::uint32_t k[4] = {};
  explicit KeyWords(std::span<const std::uint8_t> key) {
    std::uint8_t fixed[sc::kKeyBytes] = {};
    if (!key.empty()) std::memcpy(fixed, key.data(), std::min(key.size(), sc::kKeyBytes));
    for (std::size_t i = 0; i < 4; ++i) {
      k[i] = static_cast<std::uint32_t>(fixed[4 * i]) |
             static_cast<std::uint32_t>(fixed[4 * i + 1]) << 8 |
             static_cast<std::uint32_t>(fixed[4 * i + 2]) << 16 |
             static_cast<std::uint32_t>(fixed[4 * i + 3]) << 24;
    }
    OPENSSL_cleanse(fixed, sizeof fixed);
  }
  ~KeyWords() { OPENSSL_cleanse(k, sizeof k); }
  KeyWords(const KeyWords&) = delete;
  KeyWords& operator=(const KeyWords&) = delete;
};

std::string ToBase64(const Bytes& data) {
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length: go in chunks of whole 3-byte groups.
  constexpr std::size_t kChunk = 3u << 20;
  std::size_t in = 0, at = 0;
  while (in < data.size()) {
    const std::size_t n = std::min(kChunk, data.size() - in);
    // Writes a NUL after the group, which lands on the next group or on the
    // string's own terminator.
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at), data.data() + in,
                    static_cast<int>(n));
    in += n;
    at += 4 * ((n + 2) / 3);
  }
  return out;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Standard alphabet, "=" padding, no line breaks or blanks.
Bytes FromBase64(const std::string& text) {
  if (text.size() % 4 != 0) throw std::invalid_argument("XXTEA: invalid Base64 text");
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i + pad < text.size(); ++i) {
    if (!IsBase64Char(text[i])) throw std::invalid_argument("XXTEA: invalid Base64 text");
  }
  Bytes out(text.size() / 4 * 3);
  constexpr std::size_t kChunk = 4u << 20;
  std::size_t in = 0, at = 0;
  while (in < text.size()) {
    const std::size_t n = std::min(kChunk, text.size() - in);
    const int got = EVP_DecodeBlock(out.data() + at,
                                    reinterpret_cast<const unsigned char*>(text.data() + in),
                                    static_cast<int>(n));
    if (got < 0) throw std::invalid_argument("XXTEA: invalid Base64 text");
    in += n;
    at += n / 4 * 3;
  }
  out.resize(out.size() - pad);
  return out;
}

std::string DecodeUtf8(const std::optional<Bytes>& bytes) {
  if (!bytes) throw std::invalid_argument("XXTEA: nothing to decode (wrong key or damaged data)");
  std::string text(bytes->begin(), bytes->end());
  if (utf8::is_valid(text.begin(), text.end())) return text;
  std::string fixed;
  fixed.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed), 0xFFFDu);
  return fixed;
}

}  // namespace

Bytes XXTEA::EncryptRaw(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key) {
  if (data.empty()) return {};
  // The length word is read back as a signed 32-bit number.
  if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("XXTEA: data too long to encrypt");
  }
  const KeyWords k(key);
  const std::size_t n = (data.size() + 3) / 4 + 1;
  auto v = std::make_unique_for_overwrite<std::uint32_t[]>(n);
  v[n - 2] = 0;
  LoadWords(data, v.get());
  v[n - 1] = static_cast<std::uint32_t>(data.size());
  sc::EncipherWords(v.get(), n, k.k);
  Bytes out(4 * n);
  StoreBytes(v.get(), out.data(), out.size());
  return out;
}

std::optional<Bytes> XXTEA::DecryptRaw(std::span<const std::uint8_t> data,
                                       std::span<const std::uint8_t> key) {
  if (data.empty()) return Bytes{};
  const KeyWords k(key);
  const std::size_t n = (data.size() + 3) / 4;
  auto v = std::make_unique_for_overwrite<std::uint32_t[]>(n);
  v[n - 1] = 0;
  LoadWords(data, v.get());
  sc::DecipherWords(v.get(), n, k.k);
  // The last word holds the plain length; it must name one of the last four
  // byte positions before it.
  const auto count = static_cast<std::int64_t>(4 * (n - 1));
  const auto m = static_cast<std::int32_t>(v[n - 1]);
  if (m < 0 || m < count - 3 || m > count) return std::nullopt;
  Bytes out(static_cast<std::size_t>(m));
  StoreBytes(v.get(), out.data(), out.size());
  return out;
}

Bytes XXTEA::Encrypt(const Bytes& data, const Bytes& key) { return EncryptRaw(data, key); }
Bytes XXTEA::Encrypt(const std::string& data, const Bytes& key) {
  return EncryptRaw(AsBytes(data), key);
}
Bytes XXTEA::Encrypt(const Bytes& data, const std::string& key) {
  return EncryptRaw(data, AsBytes(key));
}
Bytes XXTEA::Encrypt(const std::string& data, const std::string& key) {
  return EncryptRaw(AsBytes(data), AsBytes(key));
}
Bytes XXTEA::EncryptStr(const std::string& data, const std::string& key) {
  return Encrypt(data, key);
}

std::string XXTEA::EncryptToBase64String(const Bytes& data, const Bytes& key) {
  return ToBase64(Encrypt(data, key));
}
std::string XXTEA::EncryptToBase64String(const std::string& data, const Bytes& key) {
  return ToBase64(Encrypt(data, key));
}
std::string XXTEA::EncryptToBase64String(const Bytes& data, const std::string& key) {
  return ToBase64(Encrypt(data, key));
}
std::string XXTEA::EncryptToBase64String(const std::string& data, const std::string& key) {
  return ToBase64(Encrypt(data, key));
}

std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, const Bytes& key) {
  return DecryptRaw(data, key);
}
std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, const std::string& key) {
  return DecryptRaw(data, AsBytes(key));
}

std::optional<Bytes> XXTEA::DecryptBase64String(const std::string& data, const Bytes& key) {
  return Decrypt(FromBase64(data), key);
}
std::optional<Bytes> XXTEA::DecryptBase64String(const std::string& data, const std::string& key) {
  return Decrypt(FromBase64(data), key);
}

std::string XXTEA::DecryptToString(const Bytes& data, const Bytes& key) {
  return DecodeUtf8(Decrypt(data, key));
}
std::string XXTEA::DecryptToString(const Bytes& data, const std::string& key) {
  return DecodeUtf8(Decrypt(data, key));
}
std::string XXTEA::DecryptBase64StringToString(const std::string& data, const Bytes& key) {
  return DecodeUtf8(DecryptBase64String(data, key));
}
std::string XXTEA::DecryptBase64StringToString(const std::string& data, const std::string& key) {
  return DecodeUtf8(DecryptBase64String(data, key));
}
