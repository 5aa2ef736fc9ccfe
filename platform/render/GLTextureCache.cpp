/*
 * Keeps one GL texture per BitmapData, keyed by the bitmap's address and checked against a weak
 * owner and the bitmap's version, so bind uploads only when the entry is new, stale or out of
 * date. upload premultiplies straight ARGB through a reused staging buffer unless every pixel is
 * opaque. endFrame frees the textures of dead or idle bitmaps and moves the frame number that bind
 * stamps on entries.
 */
#include "platform/render/GLTextureCache.hpp"

#include <algorithm>

#include "platform/bitmap/BitmapData.hpp"

namespace aster {

namespace {
// 512 x 512 = 262144 pixels; staging grown past this is freed after the upload.
constexpr size_t kKeptStagingPixels = 512 * 512;

uint32_t premultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // Rounded to nearest: a = 128 and c = 255 give (32640 + 127) / 255 = 128.
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}
}  // namespace

GLTextureCache::~GLTextureCache() {
    for (auto& [key, entry] : entries) gl.DeleteTextures(1, &entry.id);
}

GLTextureCache::Texture GLTextureCache::bind(const std::shared_ptr<BitmapData>& bitmap,
                                             ShaderFilter filter, ShaderWrap wrap) {
    if (!bitmap || bitmap->disposed()) return {};
    // An unseen address gets a default entry with id 0, which forces an upload.
    Entry& entry = entries[bitmap.get()];
    // Another bitmap may since have been made at the address of a dead one.
    const bool stale = entry.owner.lock() != bitmap;
    if (stale || entry.id == 0 || entry.version != bitmap->version()) {
        entry.owner = bitmap;
        // upload leaves the texture bound, so only the reuse branch binds it itself.
        entry.id = upload(entry.id, bitmap->pixels(), bitmap->width(), bitmap->height());
        entry.version = bitmap->version();
        entry.width = bitmap->width();
        entry.height = bitmap->height();
        // The pixels are released once they are in the texture; a later bind at the same version
        // does not need them.
        bitmap->releasePixels();
    } else {
        gl.BindTexture(GL_TEXTURE_2D, entry.id);
    }
    entry.lastUsed = frame;
    // Applied on every bind, as each draw may sample the same texture differently.
    setSampling(filter, wrap);
    return {entry.id, entry.width, entry.height};
}

GLuint GLTextureCache::upload(GLuint id, std::span<const uint32_t> pixels, int width, int height) {
    if (id == 0) gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // Opaque pixels are their own premultiplied form: no copy of a whole background.
    const uint32_t* data = pixels.data();
    // p >= 0xFF000000 means alpha 255.
    if (!std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >= 0xFF000000u; })) {
        staging.resize(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) staging[i] = premultiplied(pixels[i]);
        data = staging.data();
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 0xAARRGGBB words read as BGRA bytes in reverse order: the same layout on every host.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
    // Kept for the small pictures uploaded again and again (texts); a big one's goes.
    if (staging.size() > kKeptStagingPixels) std::vector<uint32_t>().swap(staging);
    ++uploadCount;
    return id;
}

void GLTextureCache::setSampling(ShaderFilter filter, ShaderWrap wrap) {
    const GLint f = filter == ShaderFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
    const GLint w = wrap == ShaderWrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

void GLTextureCache::release(GLuint id) {
    if (id != 0) gl.DeleteTextures(1, &id);
}

void GLTextureCache::endFrame(uint64_t frameNumber, uint64_t maxIdleFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        // Unsigned difference: with maxIdleFrames 2, an entry last used in frame 10 is freed at
        // endFrame(13), since 3 > 2.
        const bool idle = frameNumber - it->second.lastUsed > maxIdleFrames;
        if (idle || it->second.owner.expired()) {
            gl.DeleteTextures(1, &it->second.id);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    // Entries bound from now on are stamped with the next frame's number.
    frame = frameNumber + 1;
}

}  // namespace aster
