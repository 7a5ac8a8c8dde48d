#include "platform/lua/registry.h"
#include "services/android_korvane_utils.h"
#include "services/wrap_services.h"

namespace App {

void WrapAndroidKorvaneUtils(platform::lua::Registry& r) {
  using T = AndroidKorvaneUtils;
  r.cls<T>("App.AndroidKorvaneUtils")
      .summary("Calls of the app's own Android utility class: vibration, channel, device information, battery and "
               "network.")
      .ctor<>()
      .staticMethod("isClassExist", &T::isClassExist)
      .staticMethod("startVibrate", &T::startVibrate)
      .staticMethod("stopVibrate", &T::stopVibrate)
      .staticMethod("getchannel", &T::getchannel)
      .staticMethod("getcomment", &T::getcomment)
      .staticMethod("getunique", &T::getunique)
      .staticMethod("getDeviceInfo", &T::getDeviceInfo)
      .staticMethod("getbattery", &T::getbattery)
      .staticMethod("isWiFiEnabled", &T::isWiFiEnabled)
      .staticMethod("isWWANEnabled", &T::isWWANEnabled)
      .staticMethod("getnetstate", &T::getnetstate)
      .staticMethod("installApk", &T::installApk);
  r.cls<IOSKorvaneUtils>("App.IOSKorvaneUtils")
      .summary("The iOS counterpart of the Android utility calls; it has no members.")
      .ctor<>();
  r.cls<ChannelReader>("App.ChannelReader")
      .summary("Reads the distribution channel of the installed package.")
      .ctor<>().staticMethod("GetChannel", &ChannelReader::GetChannel);
}

}  // namespace App
