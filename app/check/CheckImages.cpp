// Every picture under data/images decodes: a truncated, garbage, 0 x 0 or
// bad-CRC PNG, or one claiming more pixels than a texture may have, would
// leave its sprites blank in the window. (A sprite whose picture is missing
// is reported by the readability check, which knows who names it.)
#include "app/check/DataCheck.h"

#include <algorithm>

#include "platform/image/ImageFile.h"

namespace cordon::check {

void CheckImages(const DataSet& data, Report& report) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data.dir / "images", ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        image::RgbaImage picture;
        std::string error;
        if (!image::ReadPng(file, picture, error)) report.Error(error);
    }
}

}  // namespace cordon::check
