#include "tools/pack/encode_module.h"

#include <openssl/crypto.h>

#include <cstdint>
#include <span>

#include "platform/lua/env.h"
#include "shell/script_cipher_constants.h"
#include "shell/xxtea.h"
#include "tools/pack/pack.h"

namespace korvane::pack {

std::string EncodeModule(const std::string& source, const std::string& module, bool compile) {
  // Compiled in either case: a syntax error stops the pack instead of the
  // game's start-up.
  std::string plain;
  try {
    // Named as the shell's loader names the module, so messages agree.
    plain = platform::lua::CompileToG64(source, "@" + module);
  } catch (const platform::lua::ScriptError& e) {
    throw PackError("cannot compile module " + module + ": " + e.what());
  }
  const std::string& bytes = compile ? plain : source;
  namespace sc = App::script_cipher;
  std::uint8_t key[sc::kKeyBytes];
  sc::BuildKey(sc::kKeySeed, key);
  auto sealed = XXTEA::EncryptRaw({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, key);
  OPENSSL_cleanse(key, sizeof key);
  return std::string(sealed.begin(), sealed.end());
}

}  // namespace korvane::pack
