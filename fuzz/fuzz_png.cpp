// PNG pictures (data/images/*.png), decoded as the desktop window and the
// readability check decode them.
#include "fuzz/FuzzSupport.h"
#include "platform/image/ImageFile.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    image::RgbaImage picture;
    std::string error;
    image::ReadPngBytes(data, size, "images/x.png", picture, error);
    return 0;
}
