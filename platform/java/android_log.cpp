#include "platform/java/android_log.h"

#include "platform/engine/log.h"
#include "platform/java/interop.h"

namespace platform::java {
namespace {

JavaClassImpl::MethodFn Writer(std::string name, engine::LogLevel level) {
  return [name = std::move(name), level](const Args& args) -> Value {
    ExpectArgCount(args, 2, std::string(kAndroidLogClass) + "." + name);
    // As on a device: a null tag prints as "null", a null message is refused.
    std::string tag = args[0].AsOptString().value_or("null");
    auto message = args[1].AsOptString();
    if (!message) throw JavaException("java.lang.NullPointerException: println needs a message");
    std::string line = tag + ": " + *message;
    engine::Log::Write(level, line);
    return int32_t(line.size());
  };
}

}  // namespace

void RegisterAndroidLog() {
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("e", Writer("e", engine::LogLevel::Error))
      .Static("w", Writer("w", engine::LogLevel::Warning))
      .Static("i", Writer("i", engine::LogLevel::Info))
      .Static("d", Writer("d", engine::LogLevel::Info))
      .Static("v", Writer("v", engine::LogLevel::Info));
  JavaRegistry::Register(kAndroidLogClass, std::move(cls));
}

}  // namespace platform::java
