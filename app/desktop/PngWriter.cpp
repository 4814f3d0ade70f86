/*
 * Encodes RGBA pixels as a PNG in memory and saves the bytes to disk. EncodePng puts a filter byte
 * before each row, StoredZlib wraps the rows in an uncompressed zlib stream, and PutChunk frames
 * that stream and the header with lengths and checksums. The CRC table is the one piece of state
 * kept between calls; it is built on first use.
 */
#include "app/desktop/PngWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace cordon::app {
namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Shifting writes the most significant byte first whatever the host's byte order, as PNG fields
// and the Adler-32 need.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Length, type, data, and the CRC over type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const size_t crcStart = out.size();
    // Four of the five characters are copied, which leaves out the literal's terminating null.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = crcStart; i < out.size(); ++i) crc = CrcTable()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    PutU32(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z;
    // Each block costs 5 bytes of header; the 16 cover the last block's header, the 2 leading
    // bytes and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);  // deflate, 32 KiB window
    z.push_back(0x01);  // no preset dictionary, check bits make 0x7801 divisible by 31
    size_t pos = 0;
    // The body runs once even for empty input, because a deflate stream must contain a final
    // block.
    do {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        // The flag marks the final block: 70000 bytes give 65535 with flag 0, then 4465 with flag
        // 1.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(len));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        // The length, low byte first here, is repeated with its bits inverted, as stored blocks
        // require.
        z.push_back(static_cast<std::uint8_t>(~len));
        z.push_back(static_cast<std::uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const size_t w = static_cast<size_t>(width > 0 ? width : 0);
    const size_t h = static_cast<size_t>(height > 0 ? height : 0);
    const size_t stride = w * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter type None
        const size_t begin = y * stride;
        // A row that the buffer does not wholly cover becomes transparent black, so the data still
        // matches the height in the header.
        if (begin + stride <= rgba.size())
            raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(begin),
                       rgba.begin() + static_cast<std::ptrdiff_t>(begin + stride));
        else
            raw.insert(raw.end(), stride, 0);
    }

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    const auto bytes = EncodePng(width, height, rgba);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write failure shows in the stream state
    // tested next.
    if (out) out.close();
    if (!out) {
        error = file.string() + ": cannot write the screenshot: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace cordon::app
