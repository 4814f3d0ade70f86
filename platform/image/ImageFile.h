#pragma once
// 8-bit RGBA pictures read from and written to PNG files through libpng.
// Any PNG colour type and depth is read (palettes, grey, 16-bit) and handed
// back as straight-alpha RGBA, top row first.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cordon::image {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
};

// Pictures wider or taller than this are refused from their header, before
// a pixel buffer is sized: a file of a few bytes can claim 30000 x 30000.
inline constexpr int kMaxImageSide = 8192;

// False, with `error` naming the file and what is wrong, when the file is
// missing or not a readable PNG (bad header or CRC, truncated data, 0 x 0 or
// over kMaxImageSide a side, or too big for memory); `out` is left untouched then.
bool ReadPng(const std::filesystem::path& file, RgbaImage& out, std::string& error);

// The same for PNG bytes already in memory; `label` names them in `error`.
bool ReadPngBytes(const void* data, size_t size, const std::string& label, RgbaImage& out, std::string& error);

// Writes a compressed RGBA PNG. False, with `error` naming the file, when the
// picture is malformed or the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& picture, std::string& error);

}  // namespace cordon::image
