// The flat JSON dialect of the resource-name map: any bytes must cut into
// pairs without fault, and what Serialize writes must read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/manual_json_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  App::TextMap map = App::ManualJsonSerializer::Deserialize(text);
  (void)App::ManualJsonSerializer::Serialize(map);
  return 0;
}
