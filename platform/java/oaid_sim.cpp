#include "platform/java/oaid_sim.h"

#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/java/sim_section.h"

namespace platform::java {

OaidSettings OaidSettings::FromSection(const SimValue* section) {
  OaidSettings s;
  if (!section) return s;
  SectionReader r(*section, "oaid", {"outcome", "id", "error", "delay", "throw", "twice"});
  auto outcome = r.Choice("outcome", {"id", "empty", "null", "error", "silent"}, "id");
  s.outcome = outcome == "empty"    ? Outcome::Empty
              : outcome == "null"   ? Outcome::Null
              : outcome == "error"  ? Outcome::Error
              : outcome == "silent" ? Outcome::Silent
                                    : Outcome::Id;
  s.id = r.Text("id", s.id);
  s.error = r.Text("error", s.error);
  s.delay = r.Seconds("delay", 0);
  if (r.Has("throw")) s.throws = r.Text("throw", "");
  s.twice = r.Flag("twice", false);
  return s;
}

OaidSimulation::OaidSimulation(OaidSettings settings) : settings_(std::move(settings)), thread_("oaid") {}

std::shared_ptr<OaidSimulation> RegisterOaidLibrary(OaidSettings settings) {
  auto sim = std::make_shared<OaidSimulation>(std::move(settings));
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("getOAID", [sim](const Args& args) -> Value {
    const std::string where = std::string(kOaidDeviceIdClass) + ".getOAID";
    ExpectArgCount(args, 2, where);
    ExpectApplicationContext(args[0], where);
    auto getter = args[1].kind() == Value::Kind::Proxy ? args[1].AsProxy() : nullptr;
    if (!getter || getter->javaInterface() != kOaidGetterInterface)
      throw JavaException("java.lang.ClassCastException: " + where + " needs a " + kOaidGetterInterface);
    sim->CountRequest();
    const OaidSettings& s = sim->settings();
    if (s.throws) throw JavaException(*s.throws);
    if (s.outcome == OaidSettings::Outcome::Silent) return {};
    for (int i = s.twice ? 2 : 1; i > 0; --i)
      sim->thread().Post(s.delay, [getter, s] {
        switch (s.outcome) {
          case OaidSettings::Outcome::Id:
            getter->Invoke("onOAIDGetComplete", {Value(s.id)});
            break;
          case OaidSettings::Outcome::Empty:
            getter->Invoke("onOAIDGetComplete", {Value("")});
            break;
          case OaidSettings::Outcome::Null:
            getter->Invoke("onOAIDGetComplete", {Value()});
            break;
          case OaidSettings::Outcome::Error: {
            auto error = std::make_shared<JavaInstance>("java.lang.Exception");
            error->Method("toString", [text = s.error](const Args&) -> Value { return text; });
            getter->Invoke("onOAIDGetError", {Value(error->Self())});
            break;
          }
          case OaidSettings::Outcome::Silent:
            break;
        }
      });
    return {};
  });
  JavaRegistry::Register(kOaidDeviceIdClass, std::move(cls));
  return sim;
}

}  // namespace platform::java
