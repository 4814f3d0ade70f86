// Every picture under data/images decodes: a truncated, garbage, 0 x 0 or
// bad-CRC PNG, or one claiming more pixels than a texture may have, would
// leave its sprites blank in the window. (A sprite whose picture is missing
// is reported by the readability check, which knows who names it.)
#include "app/check/DataCheck.h"

#include <algorithm>

#include "platform/image/ImageFile.h"

namespace cordon::check {

void CheckImages(const DataSet& data, Report& report) {
    const std::vector<std::filesystem::path> files = FilesIn(data.dir / "images", ".png");
    for (const auto& file : files) {
        image::RgbaImage picture;
        std::string error;
        if (!image::ReadPng(file, picture, error)) report.Error(error);
    }
}

}  // namespace cordon::check
