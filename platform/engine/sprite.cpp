/*
 * Creates sprites and keeps one whole-texture sprite per texture in a table that lives as long as
 * the process.
 */
#include "platform/engine/sprite.h"

#include <unordered_map>

namespace platform::engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Object(texture ? texture->name() : std::string()),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixels_per_unit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  return MakeObject<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::OfTexture(const std::shared_ptr<Texture2D>& texture) {
  if (IsNull(texture)) return nullptr;
  struct Entry {
    std::weak_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
  };
  // Every call sweeps the whole table before the lookup, so an entry whose sprite was destroyed is
  // gone by then and the same call makes a new one.
  static auto* table = new std::unordered_map<const Texture2D*, Entry>();
  // A texture that went away takes its sprite with it.
  for (auto it = table->begin(); it != table->end();) {
    auto t = it->second.texture.lock();
    if (!t || t->destroyed() || it->second.sprite->destroyed()) {
      if (!it->second.sprite->destroyed()) it->second.sprite->MarkDestroyed();
      it = table->erase(it);
    } else {
      ++it;
    }
  }
  // Indexing adds an empty entry for a texture not seen before, and the null sprite marks it as
  // new. A 64 by 32 texture gets the rectangle (0, 0, 64, 32).
  auto& e = (*table)[texture.get()];
  if (!e.sprite) {
    e.texture = texture;
    e.sprite = Create(texture, {0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f});
  }
  return e.sprite;
}

}  // namespace platform::engine
