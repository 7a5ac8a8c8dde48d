#pragma once
#include <string>

namespace korvane::pack {

// Turns a module's source bytes into the bytes stored in assets/lua.ab.
// Scripts are stored as they are for now; enciphering (and compiling with
// --compile) replaces this one function.
std::string EncodeModule(const std::string& source);

}  // namespace korvane::pack
