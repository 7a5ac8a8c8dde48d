/*
 * Reports a broken stack promise and ends the process. It never returns, so the StackCheck
 * destructor calling it unwinds nothing.
 */
#include "platform/lua/stack.h"

#include <cstdio>
#include <cstdlib>

namespace platform::lua::detail {

void StackUnbalanced(const SourceLocation& where, int expected, int found) {
  std::fprintf(stderr, "%s:%u: Lua stack unbalanced in %s: top %d expected, %d found\n", where.file_name(),
               static_cast<unsigned>(where.line()), where.function_name(), expected, found);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::lua::detail
