#pragma once
// Clip events kept as data: an AniEvents asset lists event records, and an
// AniEventsLoader replaces, when it starts, the events of every clip those
// records name on its object's Animation. LuaClass only carries three values
// set in the scene for scripts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace App {

class AniEvents : public platform::engine::Object {
 public:
  struct Event {
    std::string aniName;
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::shared_ptr<platform::engine::Object> objectReferenceParameter;
  };

  // None stands for a list that was never set; loading then fails.
  std::optional<std::vector<Event>> allEvents = std::vector<Event>{};
};

class AniEventsLoader : public platform::engine::Behaviour {
 public:
  std::shared_ptr<AniEvents> eventsObject;

  void Start() override { LoadEvents(); }
  void LoadEvents();
};

class LuaClass : public platform::engine::Behaviour {
 public:
  std::string pkg;
  std::string cls;
  std::vector<std::string> param;
};

}  // namespace App
