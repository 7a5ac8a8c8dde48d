#pragma once
// A C++ object implementing a Java interface. The Java side calls its
// interface methods by name, on whatever thread it is running; nothing here
// moves a call to another thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::java {

class Value;
using Args = std::vector<Value>;

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  using Handler = std::function<Value(const Args&)>;

  explicit JavaProxy(std::string javaInterface);
  virtual ~JavaProxy();
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  // Full name of the implemented interface, e.g. "com.x.Y$Listener".
  const std::string& javaInterface() const { return interface_; }

  // What the Java side calls. A method this proxy does not answer raises
  // JavaException ("java.lang.NoSuchMethodError: ..."); any other C++ error
  // escaping the handler reaches the Java side as a JavaException too.
  Value Invoke(const std::string& method, const Args& args);

  // Answers `method` with a handler (for proxies made without a subclass).
  JavaProxy& On(std::string method, Handler handler);

 protected:
  // Subclasses answer their methods here and pass the rest to the base,
  // which looks in the handlers given to On().
  virtual Value OnInvoke(const std::string& method, const Args& args);

 private:
  std::string interface_;
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<Handler>> handlers_;
};

}  // namespace platform::java
