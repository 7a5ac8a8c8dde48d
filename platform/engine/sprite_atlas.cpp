/*
 * Keeps a process-wide list of listeners under increasing ids and passes each atlas request to
 * them, one guarded call at a time.
 */
#include "platform/engine/sprite_atlas.h"

#include <utility>
#include <vector>

#include "platform/engine/error.h"

namespace platform::engine {
namespace {

struct Listeners {
  int next = 1;
  std::vector<std::pair<int, SpriteAtlasManager::Handler>> list;
};

Listeners& L() {
  static auto* l = new Listeners();
  return *l;
}

}  // namespace

int SpriteAtlasManager::AddAtlasRequested(Handler handler) {
  // Ids start at 1, so 0 never names a listener.
  if (!handler) return 0;
  auto& l = L();
  l.list.emplace_back(l.next, std::move(handler));
  return l.next++;
}

void SpriteAtlasManager::RemoveAtlasRequested(int id) {
  auto& list = L().list;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == id) {
      list.erase(it);
      return;
    }
}

bool SpriteAtlasManager::RequestAtlas(const std::string& atlasName, const Callback& callback) {
  // A copy: a listener may add or remove listeners.
  auto list = L().list;
  for (auto& entry : list) Guarded([&] { entry.second(atlasName, callback); });
  // True means only that somebody was asked, not that an atlas was handed over.
  return !list.empty();
}

}  // namespace platform::engine
