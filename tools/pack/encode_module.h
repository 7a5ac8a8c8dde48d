#pragma once
#include <string>

namespace korvane::pack {

// Turns a module's source bytes into the bytes stored in assets/lua.ab: the
// source, or with `compile` its compiled chunk (signature "G64"), enciphered
// with the shell's own script cipher and key, so the packer and the shell
// can never disagree. Every module is compiled, stored or not: throws
// PackError for a syntax error, naming the module.
std::string EncodeModule(const std::string& source, const std::string& module, bool compile);

}  // namespace korvane::pack
