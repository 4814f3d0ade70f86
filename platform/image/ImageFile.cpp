/*
 * Reads and writes PNG files through libpng's simplified API, with pixels as RGBA bytes. Both
 * readers open their source and then share FinishRead, which checks the size, converts and
 * decodes. Failures return false with a message, and a picture is handed over once it is complete.
 */
#include "platform/image/ImageFile.h"

#include <new>

#include <png.h>

namespace cordon::image {

namespace {

// Decodes a PNG whose reading `png` has begun; false with `error` naming `label`.
bool FinishRead(png_image& png, const std::string& label, RgbaImage& out, std::string& error) {
    // Checked before the buffer is sized: at 8192 x 8192 x 4 the largest accepted picture takes
    // 268435456 bytes.
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide) {
        error = label + ": the picture is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                "; sides of 1 to " + std::to_string(kMaxImageSide) + " pixels are read";
        png_image_free(&png);
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the bytes per pixel from the format.
    png.format = PNG_FORMAT_RGBA;
    // Decoded into a local, so a failure halfway leaves `out` as it was.
    RgbaImage picture;
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    try {
        picture.pixels.resize(PNG_IMAGE_SIZE(png));
    } catch (const std::bad_alloc&) {
        error = label + ": not enough memory for a " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                " picture";
        png_image_free(&png);
        return false;
    }
    if (!png_image_finish_read(&png, nullptr, picture.pixels.data(), 0, nullptr)) {
        error = label + ": broken PNG data (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    out = std::move(picture);
    return true;
}

}  // namespace

bool ReadPng(const std::filesystem::path& file, RgbaImage& out, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = file.string() + ": not a readable PNG (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return FinishRead(png, file.string(), out, error);
}

bool ReadPngBytes(const void* data, size_t size, const std::string& label, RgbaImage& out, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = label + ": not a readable PNG (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return FinishRead(png, label, out, error);
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& picture, std::string& error) {
    // Widened before multiplying, as 50000 x 50000 x 4 would overflow a 32-bit int. libpng reads
    // this many bytes from the buffer, so a shorter one is refused rather than overrun.
    const size_t expected = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    if (picture.empty() || picture.pixels.size() != expected) {
        error = file.string() + ": the picture is " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height) + " with " + std::to_string(picture.pixels.size()) +
                " bytes; nothing written";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows. kMaxImageSide isn't applied here, so a picture
    // wider than that can be written, and ReadPng will refuse it.
    if (!png_image_write_to_file(&png, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
        error = file.string() + ": cannot be written (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace cordon::image
