#pragma once
// The script cipher: a block cipher of the XXTEA family with its own round
// constant, salt and shift amounts (shell/script_cipher_constants.h). Scripts
// reach every public form; the script loader deciphers each module with it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class XXTEA {
 public:
  using Bytes = std::vector<std::uint8_t>;

  XXTEA() = delete;

  // Enciphered bytes: 4 * (ceil(size / 4) + 1) of them; empty data comes back
  // empty. Text is taken as its UTF-8 bytes. Throws std::length_error for data
  // whose length does not fit the 31-bit length word.
  static Bytes Encrypt(const Bytes& data, const Bytes& key);
  static Bytes Encrypt(const std::string& data, const Bytes& key);
  static Bytes Encrypt(const Bytes& data, const std::string& key);
  static Bytes Encrypt(const std::string& data, const std::string& key);
  static Bytes EncryptStr(const std::string& data, const std::string& key);

  static std::string EncryptToBase64String(const Bytes& data, const Bytes& key);
  static std::string EncryptToBase64String(const std::string& data, const Bytes& key);
  static std::string EncryptToBase64String(const Bytes& data, const std::string& key);
  static std::string EncryptToBase64String(const std::string& data, const std::string& key);

  // Deciphered bytes, or none when the length word does not fit (wrong key,
  // damaged or truncated data). Empty data comes back empty.
  static std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key);
  static std::optional<Bytes> Decrypt(const Bytes& data, const std::string& key);

  // Throw std::invalid_argument for text that is not Base64.
  static std::optional<Bytes> DecryptBase64String(const std::string& data, const Bytes& key);
  static std::optional<Bytes> DecryptBase64String(const std::string& data, const std::string& key);

  // UTF-8 text of the deciphered bytes, invalid sequences as U+FFFD. Throw
  // std::invalid_argument when deciphering gives none.
  static std::string DecryptToString(const Bytes& data, const Bytes& key);
  static std::string DecryptToString(const Bytes& data, const std::string& key);
  static std::string DecryptBase64StringToString(const std::string& data, const Bytes& key);
  static std::string DecryptBase64StringToString(const std::string& data, const std::string& key);

  // The cores behind every form, over any contiguous bytes.
  static Bytes EncryptRaw(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key);
  static std::optional<Bytes> DecryptRaw(std::span<const std::uint8_t> data,
                                         std::span<const std::uint8_t> key);
};
