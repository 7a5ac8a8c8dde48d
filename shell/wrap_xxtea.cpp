#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/lua/registry.h"
#include "shell/wrap_shell_basics.h"
#include "shell/xxtea.h"

namespace App {
namespace {

using Bytes = XXTEA::Bytes;
using Nil = std::nullptr_t;

// A Lua string fits both the byte and the text form; the byte form ranks
// higher and gives the same result. The nil forms keep the cipher's rules:
// nil data cannot be enciphered but deciphers to nil, and a nil key is only
// accepted when there is nothing to encipher or decipher.
[[noreturn]] void NilData() { throw std::invalid_argument("XXTEA: data is nil"); }
void NeedKey(const Bytes& data) {
  if (!data.empty()) throw std::invalid_argument("XXTEA: key is nil");
}
// Base64 text decodes first, so text that is not Base64 is reported as such;
// only empty text decodes to no data.
void NeedKeyForBase64(const std::string& text) {
  if (text.empty()) return;
  XXTEA::DecryptBase64String(text, Bytes{});
  throw std::invalid_argument("XXTEA: key is nil");
}

template <class R, class D, class K>
using Form = R (*)(const D&, const K&);

}  // namespace

void WrapXXTEA(platform::lua::Registry& r) {
  r.cls<XXTEA>("XXTEA")
      .summary("The block cipher of the script bundles: encrypts and decrypts bytes and text.")
      .staticMethod("Encrypt", Form<Bytes, Bytes, Bytes>(&XXTEA::Encrypt),
                    Form<Bytes, std::string, Bytes>(&XXTEA::Encrypt),
                    Form<Bytes, Bytes, std::string>(&XXTEA::Encrypt),
                    Form<Bytes, std::string, std::string>(&XXTEA::Encrypt),
                    [](const Bytes& data, Nil) -> Bytes {
                      NeedKey(data);
                      return {};
                    },
                    [](Nil, std::optional<Bytes>) -> Bytes { NilData(); })
      .staticMethod("EncryptStr", &XXTEA::EncryptStr)
      .staticMethod("EncryptToBase64String", Form<std::string, Bytes, Bytes>(&XXTEA::EncryptToBase64String),
                    Form<std::string, std::string, Bytes>(&XXTEA::EncryptToBase64String),
                    Form<std::string, Bytes, std::string>(&XXTEA::EncryptToBase64String),
                    Form<std::string, std::string, std::string>(&XXTEA::EncryptToBase64String),
                    [](const Bytes& data, Nil) -> std::string {
                      NeedKey(data);
                      return {};
                    },
                    [](Nil, std::optional<Bytes>) -> std::string { NilData(); })
      .staticMethod("Decrypt", Form<std::optional<Bytes>, Bytes, Bytes>(&XXTEA::Decrypt),
                    Form<std::optional<Bytes>, Bytes, std::string>(&XXTEA::Decrypt),
                    [](const Bytes& data, Nil) -> std::optional<Bytes> {
                      NeedKey(data);
                      return Bytes{};
                    },
                    [](Nil, std::optional<Bytes>) -> std::optional<Bytes> { return std::nullopt; })
      .staticMethod("DecryptBase64String", Form<std::optional<Bytes>, std::string, Bytes>(&XXTEA::DecryptBase64String),
                    Form<std::optional<Bytes>, std::string, std::string>(&XXTEA::DecryptBase64String),
                    [](const std::string& data, Nil) -> std::optional<Bytes> {
                      NeedKeyForBase64(data);
                      return Bytes{};
                    })
      .staticMethod("DecryptToString", Form<std::string, Bytes, Bytes>(&XXTEA::DecryptToString),
                    Form<std::string, Bytes, std::string>(&XXTEA::DecryptToString),
                    [](const Bytes& data, Nil) -> std::string {
                      NeedKey(data);
                      return {};
                    })
      .staticMethod("DecryptBase64StringToString",
                    Form<std::string, std::string, Bytes>(&XXTEA::DecryptBase64StringToString),
                    Form<std::string, std::string, std::string>(&XXTEA::DecryptBase64StringToString),
                    [](const std::string& data, Nil) -> std::string {
                      NeedKeyForBase64(data);
                      return {};
                    });
}

}  // namespace App
