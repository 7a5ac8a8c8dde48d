#include "shell/app_const.h"

#include <openssl/crypto.h>

#include "platform/engine/application.h"
#include "shell/script_cipher_constants.h"

namespace App {

std::string AppConst::FrameworkRoot() {
  std::string root = platform::engine::Application::dataPath();
  root += '/';
  root += AppName;
  return root;
}

std::array<std::uint8_t, 16> AppConst::sfa() {
  std::uint8_t bytes[script_cipher::kKeyBytes];
  script_cipher::BuildKey(script_cipher::kKeySeed, bytes);
  std::array<std::uint8_t, 16> key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = bytes[i];
  OPENSSL_cleanse(bytes, sizeof bytes);
  return key;
}

std::string AppConst::Etaew() {
  const auto bytes = sfa();
  return std::string(bytes.begin(), bytes.end());
}

std::int64_t AppConst::getNum(std::int64_t seed) { return script_cipher::CharCode(seed); }

}  // namespace App
