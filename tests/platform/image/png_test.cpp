#include <gtest/gtest.h>

#include <fstream>

#include "platform/image/ImageFile.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempDir.h"

namespace cordon::image {
namespace {

TEST(PngTest, WrittenPicturesReadBackPixelForPixel) {
    test::TempDir dir;
    RgbaImage picture;
    picture.width = 3;
    picture.height = 2;
    // Top row red, green, blue; bottom row half-transparent white, black, clear.
    picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 255, 0, 0, 0, 0};
    std::string error;
    ASSERT_TRUE(WritePng(dir.Path() / "a.png", picture, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(dir.Path() / "a.png", back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST(PngTest, BadFilesAndPicturesAreErrorsNamingTheFile) {
    test::TempDir dir;
    std::string error;
    RgbaImage untouched;
    // A marker value: a failed read must leave the caller's picture as it was.
    untouched.width = 7;
    EXPECT_FALSE(ReadPng(dir.Path() / "missing.png", untouched, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::ofstream(dir.Path() / "junk.png") << "not a picture";
    EXPECT_FALSE(ReadPng(dir.Path() / "junk.png", untouched, error));
    EXPECT_NE(error.find("junk.png"), std::string::npos);
    EXPECT_EQ(untouched.width, 7);

    RgbaImage shortData;
    shortData.width = 2;
    shortData.height = 2;
    // A 2 by 2 picture needs 16 bytes, so 4 do not match its size. The write must be refused
    // without leaving a file behind.
    shortData.pixels.resize(4);
    EXPECT_FALSE(WritePng(dir.Path() / "short.png", shortData, error));
    EXPECT_NE(error.find("short.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "short.png"));
}

// A header's size is judged before any pixel buffer is sized: a few bytes
// claiming 30000 x 30000 would otherwise ask for 3.6 GB.
TEST(PngTest, PicturesOfNoOrTooManyPixelsAreRefusedFromTheirHeader) {
    const struct {
        uint32_t width, height;
        const char* message;
    } cases[] = {
        {30000, 30000, "x.png: the picture is 30000 x 30000; sides of 1 to 8192 pixels are read"},
        {8193, 1, "8193 x 1"},
        {1, 0, "x.png: not a readable PNG"},  // libpng refuses a zero side itself
    };
    for (const auto& c : cases) {
        const std::string bytes = test::HeaderOnlyPng(c.width, c.height);
        RgbaImage untouched;
        std::string error;
        EXPECT_FALSE(ReadPngBytes(bytes.data(), bytes.size(), "x.png", untouched, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(untouched.pixels.empty());
    }
    // At the limit the header passes, and the missing pixel data is the error.
    const std::string edge = test::HeaderOnlyPng(8192, 8192);
    RgbaImage picture;
    std::string error;
    EXPECT_FALSE(ReadPngBytes(edge.data(), edge.size(), "edge.png", picture, error));
    EXPECT_NE(error.find("edge.png: broken PNG data"), std::string::npos) << error;
}

}  // namespace
}  // namespace cordon::image
