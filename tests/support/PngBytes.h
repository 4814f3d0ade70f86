#pragma once
// A PNG of only its signature, header, an empty data chunk and the end
// chunk, with correct CRCs: a picture whose header says what the test wants
// and which has no pixels.
#include <zlib.h>

#include <cstdint>
#include <string>

namespace cordon::test {

inline std::string HeaderOnlyPng(uint32_t width, uint32_t height) {
    const auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& body) {
        const std::string typed = type + body;
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
        return be(static_cast<uint32_t>(body.size())) + typed + be(crc);
    };
    const std::string header = be(width) + be(height) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "") + chunk("IEND", "");
}

}  // namespace cordon::test
