#pragma once
// The Java side, written in C++: classes registered by full name, and the
// objects they make. The interop never holds one of its locks while it
// calls into these, so an implementation may call back into the interop
// (or a proxy) from any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/java/value.h"

namespace platform::java {

// An object of the Java side.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
 public:
  using MethodFn = std::function<Value(const Args&)>;

  explicit JavaInstance(std::string className);
  virtual ~JavaInstance();
  JavaInstance(const JavaInstance&) = delete;
  JavaInstance& operator=(const JavaInstance&) = delete;

  const std::string& className() const { return class_name_; }

  // Instance method. The default answers from the Method() table and raises
  // JavaException ("java.lang.NoSuchMethodError: ...") for anything else.
  virtual Value Call(const std::string& method, const Args& args);

  JavaInstance& Method(std::string name, MethodFn fn);

  // A new handle on this object, for results such as `return this`.
  JavaObject Self();

 private:
  std::string class_name_;
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<MethodFn>> methods_;
};

// A class of the Java side: static methods, static fields and the
// constructor without arguments.
class JavaClassImpl {
 public:
  using MethodFn = std::function<Value(const Args&)>;
  using FieldGetter = std::function<Value()>;
  using Factory = std::function<std::shared_ptr<JavaInstance>()>;

  JavaClassImpl() = default;
  virtual ~JavaClassImpl();
  JavaClassImpl(const JavaClassImpl&) = delete;
  JavaClassImpl& operator=(const JavaClassImpl&) = delete;

  // The name it was registered under.
  std::string name() const;

  // Defaults answer from the tables below; a missing entry raises
  // JavaException (NoSuchMethodError / NoSuchFieldError).
  virtual Value CallStatic(const std::string& method, const Args& args);
  virtual Value GetStatic(const std::string& field);
  virtual std::shared_ptr<JavaInstance> New();

  JavaClassImpl& Static(std::string method, MethodFn fn);
  JavaClassImpl& Field(std::string field, FieldGetter fn);
  JavaClassImpl& Constructor(Factory fn);

 private:
  friend class JavaRegistry;
  mutable std::mutex lock_;
  std::string name_;
  std::map<std::string, std::shared_ptr<MethodFn>> statics_;
  std::map<std::string, std::shared_ptr<FieldGetter>> fields_;
  std::shared_ptr<Factory> factory_;
};

class JavaRegistry {
 public:
  // Registers (or replaces) the class `className`.
  static void Register(std::string className, std::shared_ptr<JavaClassImpl> impl);
  static void Unregister(const std::string& className);
  static void Clear();
  static std::shared_ptr<JavaClassImpl> Find(const std::string& className);

  // JavaClass handles on `className` made and not yet released (any mode).
  static int OpenHandles(const std::string& className);

  // What the interop holds now, for leak checks and long runs: class handles
  // not yet released (all classes), object handles that still reach a Java
  // object (the caller's and those the Java side keeps of its arguments),
  // and proxies alive.
  struct LiveCounts {
    int classHandles = 0;
    int objectReferences = 0;
    int proxies = 0;
    friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
  };
  static LiveCounts Live();
};

// Argument checks for implementations: a wrong count raises
// NoSuchMethodError naming `where`.
void ExpectArgCount(const Args& args, size_t count, const std::string& where);

}  // namespace platform::java
