#pragma once
// How a failed check of live Java counts prints.
#include <ostream>

#include "platform/java/java_registry.h"

namespace platform::java {
inline void PrintTo(const JavaRegistry::LiveCounts& c, std::ostream* os) {
  *os << "{classHandles " << c.classHandles << ", objectReferences " << c.objectReferences << ", proxies " << c.proxies
      << "}";
}
}  // namespace platform::java
