// The script decipher: any bytes, under the built-in key and under a key
// taken from the input, must decipher or be refused by the length check;
// what is enciphered must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "shell/app_const.h"
#include "shell/xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key = App::AppConst::Etaew();
  std::span<const uint8_t> bytes(data, size);
  std::span<const uint8_t> builtin(reinterpret_cast<const uint8_t*>(key.data()), key.size());
  (void)XXTEA::DecryptRaw(bytes, builtin);

  // First byte: length of a key of the input's own (0 to 31 bytes).
  if (size > 0) {
    size_t klen = std::min<size_t>(data[0] % 32, size - 1);
    std::span<const uint8_t> own = bytes.subspan(1, klen);
    std::span<const uint8_t> rest = bytes.subspan(1 + klen);
    (void)XXTEA::DecryptRaw(rest, own);
    auto sealed = XXTEA::EncryptRaw(rest, own);
    auto back = XXTEA::DecryptRaw(sealed, own);
    if (!back || !std::equal(back->begin(), back->end(), rest.begin(), rest.end())) std::abort();
  }
  return 0;
}
