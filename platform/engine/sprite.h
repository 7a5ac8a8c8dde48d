#pragma once
// Sprites: a rectangle of a texture with a pivot, as UI images draw them.
#include <memory>

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace platform::engine {

class Sprite : public Object {
 public:
  // In texture pixels, origin at the bottom left.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
  };
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

  // `pivot` is relative to the rectangle ((0.5, 0.5) is its centre).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The sprite that an image imported as a sprite carries: the whole texture,
  // pivot at the centre. The same sprite for the same texture while both
  // live; none for a null texture. Main thread only.
  static std::shared_ptr<Sprite> OfTexture(const std::shared_ptr<Texture2D>& texture);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixels_per_unit_;
};

}  // namespace platform::engine
