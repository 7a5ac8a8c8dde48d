/*
 * Routes interface calls from the Java side to a subclass's OnInvoke or to handlers stored by
 * name. Invoke wraps either path in GuardJava, so failures arrive as JavaException and returned
 * objects get their own handles.
 */
#include "platform/java/java_proxy.h"

#include "platform/java/interop_internal.h"
#include "platform/java/value.h"

namespace platform::java {

JavaProxy::JavaProxy(std::string javaInterface) : interface_(std::move(javaInterface)) { internal::CountProxy(+1); }

JavaProxy::~JavaProxy() { internal::CountProxy(-1); }

Value JavaProxy::Invoke(const std::string& method, const Args& args) {
  return internal::GuardJava([&] { return OnInvoke(method, args); });
}

JavaProxy& JavaProxy::On(std::string method, Handler handler) {
  auto fresh = std::make_shared<Handler>(std::move(handler));
  std::lock_guard<std::mutex> g(lock_);
  handlers_[std::move(method)].swap(fresh);  // a replaced handler goes after the lock
  return *this;
}

Value JavaProxy::OnInvoke(const std::string& method, const Args& args) {
  std::shared_ptr<Handler> h;
  {
    std::lock_guard<std::mutex> g(lock_);
    auto it = handlers_.find(method);
    // Copying the pointer lets the handler run unlocked: it may call On() for its own method, and
    // the replaced handler survives until this call returns.
    if (it != handlers_.end()) h = it->second;
  }
  if (!h)
    throw JavaException("java.lang.NoSuchMethodError: no proxy method " + interface_ + "." + method +
                        " taking " + std::to_string(args.size()) + " argument(s)");
  return (*h)(args);
}

}  // namespace platform::java
