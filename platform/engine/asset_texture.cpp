// Texture decoding. Only the four image formats of the bundle format are
// read (JPEG by its own library, the others by a private copy of stb), the format comes from the entry's extension (or, for
// LoadImage, from a signature), the bytes must be that format, and the
// size is checked against kMaxTexturePixels before any pixel is decoded.
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/engine/ascii.h"
#include "platform/engine/asset.h"
#include "platform/engine/image_jpeg.h"
#include "platform/engine/log.h"

// Private copy of the decoder: static functions, so no clash with any other
// translation unit that also uses it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform::engine {
namespace {

enum class ImageFormat { None, Png, Jpeg, Bmp, Tga };

ImageFormat FormatOfPath(const std::string& path) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return ImageFormat::None;
  std::string ext = AsciiLower(path.substr(dot));
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
  if (ext == ".bmp") return ImageFormat::Bmp;
  if (ext == ".tga") return ImageFormat::Tga;
  return ImageFormat::None;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

bool IsPng(std::string_view b) { return StartsWith(b, "\x89PNG\r\n\x1a\n"); }
bool IsJpeg(std::string_view b) { return StartsWith(b, "\xFF\xD8\xFF"); }

uint32_t Le(std::string_view b, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// An uncompressed BMP must hold every row it declares: the decoder would
// otherwise fill a huge image from a few bytes.
bool IsWholeBmp(std::string_view b) {
  if (!StartsWith(b, "BM") || b.size() < 26) return false;
  uint32_t offset = Le(b, 10, 4), header = Le(b, 14, 4);
  uint64_t w, h, bpp;
  if (header == 12) {
    w = Le(b, 18, 2);
    h = Le(b, 20, 2);
    bpp = Le(b, 24, 2);
  } else {
    if (b.size() < 34) return false;
    int32_t sw = int32_t(Le(b, 18, 4)), sh = int32_t(Le(b, 22, 4));
    if (sw <= 0 || sh == 0 || sh == INT32_MIN) return false;
    w = uint64_t(sw);
    h = uint64_t(sh < 0 ? -int64_t(sh) : sh);
    bpp = Le(b, 28, 2);
  }
  if (bpp == 0 || bpp > 32 || offset > b.size()) return false;
  uint64_t row = (w * bpp + 31) / 32 * 4;
  return row * h <= b.size() - offset;
}

uint32_t Be(std::string_view b, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | uint32_t(static_cast<unsigned char>(b[at + i]));
  return v;
}

// The decoder grows its buffer to whatever length a chunk claims before it
// reads the chunk, so a few bytes could ask for gigabytes. A chunk that runs
// past the end fails to decode anyway; refusing it first changes no result.
bool PngChunksFit(std::string_view b) {
  size_t at = 8;
  while (at + 8 <= b.size()) {
    if (b.substr(at + 4, 4) == "IEND") return true;
    // The CRC after the data is skipped unread, so it may be missing.
    uint64_t length = Be(b, at, 4);
    if (length > 0x7FFFFFFFu || length + 8 > b.size() - at) return false;
    at += 12 + length;
  }
  return true;
}

// TGA has no signature: only bytes that are none of the others may be one.
bool Matches(ImageFormat f, std::string_view b) {
  switch (f) {
    case ImageFormat::Png: return IsPng(b) && PngChunksFit(b);
    case ImageFormat::Jpeg: return IsJpeg(b);
    case ImageFormat::Bmp: return IsWholeBmp(b);
    case ImageFormat::Tga: return !IsPng(b) && !IsJpeg(b) && !StartsWith(b, "BM");
    case ImageFormat::None: return false;
  }
  return false;
}

bool DecodeRgba(const std::string& bytes, ImageFormat format, const std::string& what, int& w, int& h,
                std::vector<unsigned char>& out) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX) || !Matches(format, bytes)) return false;
  auto refuse_size = [&] {
    Log::Warning("Texture2D " + what + " refused: " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels exceed the limit of " + std::to_string(kMaxTexturePixels));
    return false;
  };
  if (format == ImageFormat::Jpeg) {
    JpegResult r = DecodeJpeg(bytes, kMaxTexturePixels, w, h, out);
    if (r == JpegResult::TooLarge) return refuse_size();
    return r == JpegResult::Decoded;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int n = 0;
  if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0) return false;
  if (uint64_t(w) * uint64_t(h) > kMaxTexturePixels) return refuse_size();
  int dw = 0, dh = 0;
  auto* pixels = stbi_load_from_memory(data, int(bytes.size()), &dw, &dh, &n, 4);
  if (!pixels) return false;
  // The header read above is what the limit was checked against.
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    return false;
  }
  out.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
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
  if (DecodeRgba(bytes(), FormatOfPath(path()), path(), w, h, px)) {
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
  ImageFormat format = IsPng(bytes)                ? ImageFormat::Png
                       : IsJpeg(bytes)             ? ImageFormat::Jpeg
                       : StartsWith(bytes, "BM")   ? ImageFormat::Bmp
                                                   : ImageFormat::None;
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  if (!DecodeRgba(bytes, format, "image", w, h, px)) return false;
  width_ = w;
  height_ = h;
  pixels_ = std::move(px);
  return true;
}

}  // namespace platform::engine
