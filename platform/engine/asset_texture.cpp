#include <climits>

#include "platform/engine/asset.h"

// Private copy of the decoder: static functions, so no clash with any other
// translation unit that also uses it. Bounded sizes keep a damaged header
// from asking for gigabytes.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform::engine {
namespace {

bool DecodeRgba(const std::string& bytes, int& w, int& h, std::vector<unsigned char>& out) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return false;
  int n = 0;
  auto* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w,
                                     &h, &n, 4);
  if (!data) return false;
  out.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

Texture2D::Texture2D(std::string path, std::string bytes)
    : Asset("Texture2D", std::move(path), std::move(bytes)) {}

Texture2D::Texture2D(int width, int height) : Asset("Texture2D", {}, {}) {
  decoded_ = true;
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

void Texture2D::Decode() const {
  if (decoded_) return;
  decoded_ = true;
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  if (DecodeRgba(bytes(), w, h, px)) {
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
  }
}

int Texture2D::width() const {
  Decode();
  return width_;
}

int Texture2D::height() const {
  Decode();
  return height_;
}

const std::vector<unsigned char>& Texture2D::pixels() const {
  Decode();
  return pixels_;
}

bool Texture2D::LoadImage(const std::string& bytes) {
  Decode();
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  if (!DecodeRgba(bytes, w, h, px)) return false;
  width_ = w;
  height_ = h;
  pixels_ = std::move(px);
  return true;
}

}  // namespace platform::engine
