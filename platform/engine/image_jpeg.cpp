#include "platform/engine/image_jpeg.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace platform::engine {
namespace {

// The library reports a fatal error by calling error_exit, which must not
// return: it jumps back to the step that called the library.
struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void Silent(j_common_ptr) {}

// Each progressive scan passes over the whole image: a small file with
// thousands of scans would take minutes. Real encoders write a dozen.
constexpr int kMaxScans = 1000;
void LimitScans(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) JumpOut(info);
}

// Each step holds only C objects between setjmp and the library calls, so
// the jump skips no destructor.
bool ReadHeader(jpeg_decompress_struct& info, const unsigned char* data, size_t size) {
  if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  // Colour images come out as RGBA directly; CMYK is converted below.
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  return true;
}

bool ReadPixels(jpeg_decompress_struct& info, unsigned char* out, size_t stride) {
  if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + size_t(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool Create(jpeg_decompress_struct& info) {
  if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
  jpeg_create_decompress(&info);
  return true;
}

}  // namespace

JpegResult DecodeJpeg(std::string_view bytes, uint64_t max_pixels, int& width, int& height,
                      std::vector<unsigned char>& rgba) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JumpOut;
  errors.mgr.output_message = Silent;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  info.progress = &progress;
  if (!Create(info)) return JpegResult::Corrupt;
  JpegResult result = JpegResult::Corrupt;
  if (ReadHeader(info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) &&
      info.image_width > 0 && info.image_height > 0) {
    width = int(info.image_width);
    height = int(info.image_height);
    if (uint64_t(width) * uint64_t(height) > max_pixels) {
      result = JpegResult::TooLarge;
    } else {
      std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
      if (ReadPixels(info, pixels.data(), size_t(width) * 4) && int(info.output_width) == width &&
          int(info.output_height) == height) {
        if (info.out_color_space == JCS_CMYK) {
          // Inverted CMYK, as written by common tools: each ink times black.
          for (size_t i = 0; i < pixels.size(); i += 4) {
            unsigned k = pixels[i + 3];
            for (size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<unsigned char>(pixels[i + c] * k / 255);
            pixels[i + 3] = 255;
          }
        }
        rgba = std::move(pixels);
        result = JpegResult::Decoded;
      }
    }
  }
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace platform::engine
