// JPEG decoding to RGBA, kept apart from the other image formats: it has its
// own decoder library and its own error handling.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::engine {

enum class JpegResult { Decoded, Corrupt, TooLarge };

// Reads the header first; an image of more than max_pixels is refused
// (TooLarge, with width and height set) before any pixel is decoded.
JpegResult DecodeJpeg(std::string_view bytes, uint64_t max_pixels, int& width, int& height,
                      std::vector<unsigned char>& rgba);

}  // namespace platform::engine
