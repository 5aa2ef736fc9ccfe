#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/display/GraphicsShader.hpp"
#include "platform/render/GLFunctions.hpp"

namespace aster {

class BitmapData;

/// Internal to platform/render: one GL texture per BitmapData, uploaded premultiplied and
/// uploaded again when the bitmap's version moves. Entries of bitmaps that died, or that were
/// not drawn for a while, are freed by `endFrame`.
class GLTextureCache {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
    };

    explicit GLTextureCache(const GLFunctions& gl) : gl(gl) {}
    ~GLTextureCache();
    GLTextureCache(const GLTextureCache&) = delete;
    GLTextureCache& operator=(const GLTextureCache&) = delete;

    /// The bitmap's texture, current; id 0 for a null or disposed bitmap. Leaves it bound to the
    /// active texture unit with the given sampling.
    Texture bind(const std::shared_ptr<BitmapData>& bitmap, ShaderFilter filter, ShaderWrap wrap);
    /// Straight ARGB pixels into a texture of this cache's making (0: a new one); returns its id.
    GLuint upload(GLuint id, std::span<const uint32_t> pixels, int width, int height);
    /// Sampling of the texture bound to the active unit.
    void setSampling(ShaderFilter filter, ShaderWrap wrap);
    void release(GLuint id);

    /// Frees the entries of dead bitmaps and those unused for `maxIdleFrames` frames.
    void endFrame(uint64_t frame, uint64_t maxIdleFrames);
    /// Uploads since the cache was made: how tests see that a texture is reused.
    [[nodiscard]] uint64_t uploads() const { return uploadCount; }

private:
    struct Entry {
        std::weak_ptr<BitmapData> owner;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };

    const GLFunctions& gl;
    std::unordered_map<const BitmapData*, Entry> entries;
    std::vector<uint32_t> staging;
    uint64_t frame = 0;
    uint64_t uploadCount = 0;
};

}  // namespace aster
