#pragma once
// A minimal PNG encoder for window captures: 8-bit RGBA, no filtering, the
// image data in stored (uncompressed) deflate blocks. Files are large but
// need no compression library, and every viewer reads them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cordon::app {

// `rgba` holds width * height * 4 bytes, top row first. The whole file is
// built in memory and written at once; false, with `error` naming the file,
// when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

// The encoded file, for writing or inspection.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace cordon::app
