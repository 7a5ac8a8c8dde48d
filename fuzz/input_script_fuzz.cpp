// Input scripts (--input FILE): any text parses into a bounded list of
// actions or is refused with a line error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)platform::ui::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const platform::ui::InputScriptError&) {
  }
  return 0;
}
