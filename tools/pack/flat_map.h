#pragma once
// Writing the resource-name map in the shell's flat JSON dialect: one object
// of text pairs that the shell's reader cuts at every comma and at the first
// colon, so names must stay within what it reads back unchanged.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::pack {

// Empty when `text` reads back unchanged as a key (keys also refuse a
// colon) or value; otherwise why not.
std::string FlatTextProblem(std::string_view text, bool key);

// {"k":"v",...} in the given order, escaped like the shell's writer, with no
// white space.
std::string WriteFlatMap(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace korvane::pack
