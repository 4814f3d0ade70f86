#pragma once
// The UI's sprites as OpenGL textures: sprite "name" is the picture
// data/images/name.png, read through libpng on first use and kept for the
// window's life. A sprite without a readable file is reported once and drawn
// as a plain rectangle in the image's colour.

#include <filesystem>
#include <map>
#include <string>

namespace cordon::app {

struct SpriteTexture {
    unsigned id = 0;  // 0: no texture
    int width = 0, height = 0;
};

class SpriteTextures {
public:
    explicit SpriteTextures(std::filesystem::path imagesDir) : dir_(std::move(imagesDir)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Needs the window's GL context current.
    const SpriteTexture& Get(const std::string& name);

private:
    std::filesystem::path dir_;
    std::map<std::string, SpriteTexture, std::less<>> cache_;
};

}  // namespace cordon::app
