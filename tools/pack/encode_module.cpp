#include "tools/pack/encode_module.h"

namespace korvane::pack {

std::string EncodeModule(const std::string& source) { return source; }

}  // namespace korvane::pack
