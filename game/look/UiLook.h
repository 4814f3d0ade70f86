#pragma once
// What makes a screen readable, checked on a loaded world: every sprite an
// image shows or swaps in has a picture under data/images, and every text
// stands out from what it is drawn on by a contrast ratio of at least 4.5:1.
//
// A text's backdrop is the nearest image drawn before it that covers the
// text's centre: an earlier sibling of the text or of one of its parents, or
// a parent itself. A translucent image is blended over what lies below it.
// Below everything is the 3D view when the scene draws meshes, else the
// camera's background colour. Over the 3D view a text needs panels that hide
// at least three quarters of it, and must read against a white and a black
// world showing through.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon::look {

inline constexpr double kMinimumContrast = 4.5;

// The relative luminance ratio (1 to 21) of two opaque colours.
double ContrastRatio(const Color& a, const Color& b);

class UiLookCheck {
public:
    explicit UiLookCheck(std::filesystem::path imagesDir) : dir_(std::move(imagesDir)) {}

    // Problems found in the world's UI (inactive objects included), each as
    // "<label>: <object path>: <what is wrong>".
    std::vector<std::string> Check(World& world, const std::string& label);

    // The mean colour of a sprite's opaque pixels; nullopt without a readable picture.
    const Color* SpriteColour(const std::string& name);

private:
    std::filesystem::path dir_;
    std::map<std::string, std::optional<Color>, std::less<>> sprites_;
};

}  // namespace cordon::look
