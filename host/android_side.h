#pragma once
// The simulated Android side of a --platform android run: the Java classes
// the game reaches through the interop.

namespace host {

// Registers android.util.Log and org.json.JSONObject.
void RegisterSimulatedAndroid();

}  // namespace host
