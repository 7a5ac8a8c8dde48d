/*
 * Registers a player class whose static field leads to an activity, and through it to the single
 * application context that other code can check its arguments against.
 */
#include "platform/java/android_player.h"

#include "platform/java/interop.h"

namespace platform::java {

std::shared_ptr<JavaInstance> SimulatedApplicationContext() {
  static auto* context = new std::shared_ptr<JavaInstance>(std::make_shared<JavaInstance>(kApplicationContextClass));
  return *context;
}

void ExpectApplicationContext(const Value& v, const std::string& where) {
  // The kind is tested first, so AsObject() runs only on an object. Instances are compared, not
  // handles, because PrepareArgs gives each object argument a new handle.
  if (v.kind() != Value::Kind::Object || v.AsObject().instance() != SimulatedApplicationContext())
    throw JavaException("java.lang.NullPointerException: " + where + " needs the application context");
}

void RegisterAndroidPlayer() {
  auto activity = std::make_shared<JavaInstance>("android.app.Activity");
  activity->Method("getApplicationContext", [](const Args& args) -> Value {
    ExpectArgCount(args, 0, "android.app.Activity.getApplicationContext");
    return SimulatedApplicationContext()->Self();
  });
  auto cls = std::make_shared<JavaClassImpl>();
  // The getter's capture keeps the activity alive as long as the registered class holds this
  // getter.
  cls->Field("currentActivity", [activity]() -> Value { return activity->Self(); });
  JavaRegistry::Register(kEnginePlayerClass, std::move(cls));
}

}  // namespace platform::java
