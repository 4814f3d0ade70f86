/*
 * Looks sprites up by name in a map that also remembers failures, loading a picture into a GL
 * texture on the first request; the destructor deletes the textures, so it too needs the GL
 * context current.
 */
#include "app/desktop/SpriteTextures.h"

#include <GL/gl.h>

#include "platform/core/DataName.h"
#include "platform/core/Log.h"
#include "platform/image/ImageFile.h"

namespace cordon::app {

SpriteTextures::~SpriteTextures() {
    for (auto& [name, tex] : cache_)
        if (tex.id) glDeleteTextures(1, &tex.id);
}

const SpriteTexture& SpriteTextures::Get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // The entry goes in before loading, so a failed name stays cached with id 0 and is neither
    // read nor reported again. Map references survive later insertions.
    SpriteTexture& tex = cache_[name];
    if (!IsPlainDataName(name)) {
        Log::Warning("play: sprite '" + name + "': not a plain picture name in " + dir_.string());
        return tex;
    }
    image::RgbaImage picture;
    std::string error;
    if (!image::ReadPng(dir_ / (name + ".png"), picture, error)) {
        Log::Warning("play: sprite '" + name + "': " + error);
        return tex;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Fills the cached entry through the reference.
    tex = {id, picture.width, picture.height};
    return tex;
}

}  // namespace cordon::app
