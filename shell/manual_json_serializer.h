#pragma once
// The flat JSON dialect: one object whose members are all text pairs. The
// reader cuts at every comma and at the first colon of each piece, ignoring
// quotes and escapes, so texts only come back unchanged when they hold no
// comma (and keys no colon); the resource-name map keeps to that.
#include <string>
#include <string_view>

#include "shell/text_map.h"

namespace App {

class ManualJsonSerializer {
 public:
  // "{}" for an empty map; otherwise {"k":"v",...} in the map's order, with no
  // white space.
  static std::string Serialize(const TextMap& dictionary);
  // Never fails: malformed text gives whatever pairs the cutting finds.
  static TextMap Deserialize(std::string_view json);

 private:
  static std::string EscapeJsonString(std::string_view str);
  static std::string UnescapeJsonString(std::string_view str);
};

}  // namespace App
