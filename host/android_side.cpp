#include "host/android_side.h"

#include "platform/java/android_log.h"
#include "platform/java/json_object.h"

namespace host {

void RegisterSimulatedAndroid() {
  platform::java::RegisterAndroidLog();
  platform::java::RegisterJsonObject();
}

}  // namespace host
