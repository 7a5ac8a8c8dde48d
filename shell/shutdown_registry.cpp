#include "shell/shutdown_registry.h"

#include <utility>

#include "platform/engine/error.h"

namespace App {

namespace {
std::vector<ShutdownRegistry::Entry>& List() {
  static std::vector<ShutdownRegistry::Entry> entries;
  return entries;
}
}  // namespace

void ShutdownRegistry::Register(std::string name, std::function<void()> destroyAll) {
  for (auto& e : List())
    if (e.name == name) {
      e.destroyAll = std::move(destroyAll);
      return;
    }
  List().push_back({std::move(name), std::move(destroyAll)});
}

void ShutdownRegistry::RunAll() {
  // A copy: an entry may register or clear while it runs.
  auto entries = List();
  for (auto& e : entries)
    if (e.destroyAll) platform::engine::Guarded(e.destroyAll);
}

const std::vector<ShutdownRegistry::Entry>& ShutdownRegistry::Entries() { return List(); }

void ShutdownRegistry::Clear() { List().clear(); }

}  // namespace App
