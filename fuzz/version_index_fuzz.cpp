// The version index "index.txt": any bytes decode as text and parse into
// three versions or are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/hotupdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = App::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  int main = 0, minor = 0, script = 0;
  (void)App::Hotupdate::ParseIndex(text, main, minor, script);
  return 0;
}
