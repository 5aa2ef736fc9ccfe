/*
 * Draws a Stage's display list into whatever GL framebuffer is bound when `render` is called.
 * `render` resets GL state and clears, then `drawObject` walks the tree, folding matrices, colour
 * transforms and blend modes into a Node per object. `drawGraphics` cuts each command list into
 * runs: quads and triangles with a solid, bitmap or shader fill go straight to GL, runs of solid
 * non-overlapping rectangles become quads or a clear, and everything else is rasterised in
 * software into a cached texture layer. Every drawing fills the shared batch and ends in `submit`,
 * which gets a program from GLProgramCache, binds textures, uploads matrix, tints and shader
 * parameters, and issues one draw call. `finishFrame` restores state, ages the texture cache and
 * frees layers that sat idle too long or whose owner is gone.
 */
#include "platform/render/GLRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/bitmap/Compositor.hpp"
#include "platform/bitmap/RasterContent.hpp"
#include "platform/bitmap/VectorRasterizer.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/GraphicsShader.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/memory/HeapPolicy.hpp"
#include "platform/render/GLBatch.hpp"
#include "platform/render/GLBlendState.hpp"
#include "platform/render/GLClipStack.hpp"
#include "platform/render/GLFunctions.hpp"
#include "platform/render/GLProgramCache.hpp"
#include "platform/render/GLShaderParameters.hpp"
#include "platform/render/GLStencilTarget.hpp"
#include "platform/render/GLTextureCache.hpp"

namespace aster {

namespace {

// Textures, programs and layers not drawn for this many frames are freed.
constexpr uint64_t kMaxIdleFrames = 120;
// A fill group of more rectangles than this is left to the rasteriser rather than checked for
// overlaps pair by pair.
constexpr size_t kMaxDirectRects = 256;
// GL_QUADS, which the core-profile header leaves out.
constexpr GLenum kQuads = 0x0007;

using Vertex = GLVertex;
using Tint = GLTint;

// NORMAL, LAYER and SHADER take the parent's mode; any other mode replaces it for the object and,
// through its Node, for its NORMAL descendants.
BlendMode inherit(BlendMode own, BlendMode inherited) {
    switch (own) {
        case BlendMode::NORMAL:
        case BlendMode::LAYER:
        case BlendMode::SHADER: return inherited;
        default: return own;
    }
}

// Stride 2 gives each quad a translation, stride 6 a full matrix; any other stride places the quad
// at its own rectangle's corner rx, ry.
Matrix quadMatrix(const gfx::DrawQuads& q, int quad, double rx, double ry) {
    const int stride = q.transformStride();
    // Widened before multiplying so a large quad index cannot overflow int.
    const size_t t = static_cast<size_t>(stride) * static_cast<size_t>(quad);
    if (stride == 2) return Matrix(1, 0, 0, 1, q.transforms[t], q.transforms[t + 1]);
    if (stride == 6) {
        return Matrix(q.transforms[t], q.transforms[t + 1], q.transforms[t + 2], q.transforms[t + 3],
                      q.transforms[t + 4], q.transforms[t + 5]);
    }
    return Matrix(1, 0, 0, 1, rx, ry);
}

/// FNV-1a over the values that decide what a run of vector commands paints.
class ContentHash {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(double v) { add(&v, sizeof v); }
    void add(uint64_t v) { add(&v, sizeof v); }
    void add(int v) { add(&v, sizeof v); }
    void add(bool v) { add(static_cast<int>(v)); }
    void add(const std::vector<double>& v) {
        // The length goes in first, so [1,2] then [3] hashes apart from [1] then [2,3].
        add(static_cast<uint64_t>(v.size()));
        if (!v.empty()) add(v.data(), v.size() * sizeof(double));
    }
    void add(const std::vector<int>& v) {
        add(static_cast<uint64_t>(v.size()));
        if (!v.empty()) add(v.data(), v.size() * sizeof(int));
    }
    void add(const std::optional<Matrix>& m) {
        // The presence flag keeps an absent matrix apart from any present one.
        add(m.has_value());
        if (m) {
            for (double v : {m->a, m->b, m->c, m->d, m->tx, m->ty}) add(v);
        }
    }
    void add(const std::shared_ptr<BitmapData>& bitmap) {
        // The bitmap counts by address, while its version and disposed state catch pixel changes
        // to the same object.
        add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(bitmap.get())));
        if (bitmap) {
            add(bitmap->version());
            add(bitmap->disposed());
        }
    }

    void add(const GraphicsCommand& command) {
        // The variant index goes first, so commands of different kinds with equal fields hash
        // apart.
        add(static_cast<uint64_t>(command.index()));
        std::visit([this](const auto& c) { addFields(c); }, command);
    }

    uint64_t value = 14695981039346656037ull;

private:
    void addFields(const gfx::BeginFill& c) {
        add(static_cast<uint64_t>(c.color));
        add(c.alpha);
    }
    void addFields(const gfx::BeginBitmapFill& c) {
        add(c.bitmap);
        add(c.matrix);
        add(c.repeat);
        add(c.smooth);
    }
    void addFields(const gfx::BeginGradientFill& c) {
        add(static_cast<int>(c.type));
        add(static_cast<uint64_t>(c.colors.size()));
        for (uint32_t colour : c.colors) add(static_cast<uint64_t>(colour));
        add(c.alphas);
        add(c.ratios);
        add(c.matrix);
        add(static_cast<int>(c.spreadMethod));
        add(static_cast<int>(c.interpolationMethod));
        add(c.focalPointRatio);
    }
    void addFields(const gfx::BeginShaderFill& c) {
        add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c.shader.get())));
        add(c.matrix);
    }
    void addFields(const gfx::LineStyle& c) {
        // Both presence and value, so no thickness and a thickness of 0 hash apart.
        add(c.thickness.has_value());
        add(c.thickness.value_or(0));
        add(static_cast<uint64_t>(c.color));
        add(c.alpha);
        add(c.pixelHinting);
        add(static_cast<int>(c.scaleMode));
        // -1 marks an unset cap or joint style.
        add(c.caps ? static_cast<int>(*c.caps) : -1);
        add(c.joints ? static_cast<int>(*c.joints) : -1);
        add(c.miterLimit);
    }
    void addFields(const gfx::MoveTo& c) {
        add(c.x);
        add(c.y);
    }
    void addFields(const gfx::LineTo& c) {
        add(c.x);
        add(c.y);
    }
    void addFields(const gfx::DrawRect& c) {
        for (double v : {c.x, c.y, c.width, c.height}) add(v);
    }
    void addFields(const gfx::DrawCircle& c) {
        for (double v : {c.x, c.y, c.radius}) add(v);
    }
    void addFields(const gfx::EndFill&) {}
    void addFields(const gfx::OverrideBlendMode& c) { add(static_cast<int>(c.blendMode)); }
    void addFields(const gfx::DrawQuads& c) {
        add(c.rects);
        add(c.indices);
        add(c.transforms);
    }
    void addFields(const gfx::DrawTriangles& c) {
        add(c.vertices);
        add(c.indices);
        add(c.uvtData);
        add(static_cast<int>(c.culling));
    }
};

/// Records a command again on another Graphics: how a run of vector commands is cut out of its
/// Graphics for the rasteriser.
void replay(Graphics& g, const GraphicsCommand& command) {
    std::visit(
        [&g](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                g.beginFill(c.color, c.alpha);
            } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill>) {
                g.beginBitmapFill(c.bitmap, c.matrix, c.repeat, c.smooth);
            } else if constexpr (std::is_same_v<T, gfx::BeginGradientFill>) {
                g.beginGradientFill(c.type, c.colors, c.alphas, c.ratios, c.matrix, c.spreadMethod,
                                    c.interpolationMethod, c.focalPointRatio);
            } else if constexpr (std::is_same_v<T, gfx::BeginShaderFill>) {
                g.beginShaderFill(c.shader, c.matrix);
            } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                g.lineStyle(c.thickness, c.color, c.alpha, c.pixelHinting, c.scaleMode, c.caps, c.joints,
                            c.miterLimit);
            } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                g.moveTo(c.x, c.y);
            } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                g.lineTo(c.x, c.y);
            } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                g.drawRect(c.x, c.y, c.width, c.height);
            } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                g.drawCircle(c.x, c.y, c.radius);
            } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                g.endFill();
            } else if constexpr (std::is_same_v<T, gfx::OverrideBlendMode>) {
                g.overrideBlendMode(c.blendMode);
            } else if constexpr (std::is_same_v<T, gfx::DrawQuads>) {
                g.drawQuads(c.rects, c.indices, c.transforms);
            } else if constexpr (std::is_same_v<T, gfx::DrawTriangles>) {
                g.drawTriangles(c.vertices, c.indices, c.uvtData, c.culling);
            }
        },
        command);
}

// The four commands that open a fill; EndFill closes one.
bool isFillStart(const GraphicsCommand& c) {
    return std::holds_alternative<gfx::BeginFill>(c) || std::holds_alternative<gfx::BeginBitmapFill>(c) ||
           std::holds_alternative<gfx::BeginGradientFill>(c) || std::holds_alternative<gfx::BeginShaderFill>(c);
}

// Commands that add geometry; fill and line styles, EndFill and blend overrides only change state,
// so a run without any of these paints nothing.
bool paints(const GraphicsCommand& c) {
    return std::holds_alternative<gfx::MoveTo>(c) || std::holds_alternative<gfx::LineTo>(c) ||
           std::holds_alternative<gfx::DrawRect>(c) || std::holds_alternative<gfx::DrawCircle>(c) ||
           std::holds_alternative<gfx::DrawQuads>(c) || std::holds_alternative<gfx::DrawTriangles>(c);
}

// Fills that GL draws itself when quads or triangles are drawn with them.
bool directFill(const GraphicsCommand* fill) {
    // Gradient fills and the absence of a fill are left to the rasteriser.
    return fill != nullptr && (std::holds_alternative<gfx::BeginFill>(*fill) ||
                               std::holds_alternative<gfx::BeginBitmapFill>(*fill) ||
                               std::holds_alternative<gfx::BeginShaderFill>(*fill));
}

}  // namespace

// Holds every GL object, cache and per-frame value of one renderer.
struct GLRenderer::Impl {
    // What an object draws with, handed down to its children: the concatenated transform, colour
    // transform and blend mode.
    struct Node {
        Matrix matrix;
        ColorTransform ct;
        BlendMode blend = BlendMode::NORMAL;
    };

    // A software-rasterised run of vector commands kept as a texture; hash, matrix and framebuffer
    // size decide if it is still current, `area` is its box in framebuffer pixels and `lastUsed`
    // the frame it was last drawn.
    struct Layer {
        uint64_t hash = 0;
        Matrix matrix;
        int fbWidth = 0;
        int fbHeight = 0;
        GLuint texture = 0;
        PixelBox area;
        uint64_t lastUsed = 0;
    };

    // Layers of one display object keyed by their run's first command index; `owner` reveals that
    // the object died or another one now sits at its address.
    struct LayerSet {
        std::weak_ptr<const DisplayObject> owner;
        std::unordered_map<size_t, Layer> layers;
    };

    /// Where a drawing's texture comes from when it is not the shader's own input.
    struct TextureOverride {
        GLuint id = 0;
        int width = 1;
        int height = 1;
    };

    Impl(const ProcLoader& loader, ShaderDialect dialect, bool ownStencil)
        : gl(loader), programs(gl, dialect), textures(gl), ownStencil(ownStencil) {
        // The driver's per-draw vertex data, reused instead of faulted in afresh every frame.
        keepFreedHeap();
        // One VAO stays bound for the whole frame and holds the attribute set-up every draw
        // changes.
        gl.GenVertexArrays(1, &vao);
        gl.GenBuffers(1, &vertexBuffer);
        gl.GenBuffers(1, &indexBuffer);
        gl.GenBuffers(1, &tintBuffer);
        GLint profile = 0;
        gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        // GL_QUADS is used only in a compatibility profile; if the query fails the value stays 0
        // and quads are not used, and the error is drained below.
        quadPrimitives = (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
        const uint32_t white = 0xFFFFFFFF;
        const uint32_t clear = 0;
        // A 1x1 white texel stands in for solid fills, whose colour comes from the tint; the
        // transparent one is bound for a shader input without a bitmap.
        whiteTexture = textures.upload(0, {&white, 1}, 1, 1);
        clearTexture = textures.upload(0, {&clear, 1}, 1, 1);
        programs.program(defaultShader);  // a platform that cannot build it cannot draw at all
        // Discards up to 16 pending GL errors left by the queries above.
        drainErrors();
    }

    ~Impl() {
        for (auto& [key, set] : layerSets) {
            // Layer textures and the two 1x1 textures go back to the texture cache before the
            // buffers and VAO are deleted.
            for (auto& [start, layer] : set.layers) textures.release(layer.texture);
        }
        textures.release(whiteTexture);
        textures.release(clearTexture);
        gl.DeleteBuffers(1, &vertexBuffer);
        gl.DeleteBuffers(1, &indexBuffer);
        gl.DeleteBuffers(1, &tintBuffer);
        gl.DeleteVertexArrays(1, &vao);
    }

    void drainErrors() {
        // At most 16 reads, so a driver that keeps reporting errors cannot hang this loop.
        for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
        }
    }

    // ---- frame ----

    void render(const Stage& stage, int width, int height) {
        // A zero size would make the scales 0 and every layer area empty.
        if (width < 1 || height < 1) throw Error("GLRenderer.render: the framebuffer is empty");
        stats = {};
        fbWidth = width;
        fbHeight = height;
        // Clamped to 1 so the scale divisions here and in clipMatrix never divide by zero.
        stageWidth = std::max(1, stage.get_stageWidth());
        stageHeight = std::max(1, stage.get_stageHeight());
        // Framebuffer pixels per stage unit, e.g. a 1600-pixel framebuffer on an 800-wide stage
        // gives 2.
        scaleX = static_cast<double>(fbWidth) / stageWidth;
        scaleY = static_cast<double>(fbHeight) / stageHeight;
        const uint64_t uploadsBefore = textures.uploads();

        GLint bound = 0;
        gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        // Kept so the stencil fallback can return to the caller's framebuffer.
        target = static_cast<GLuint>(bound);
        targetHasStencil = framebufferHasStencil();
        gl.BindVertexArray(vao);
        gl.Viewport(0, 0, fbWidth, fbHeight);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_STENCIL_TEST);
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The stencil write mask must be all ones or the clear below would leave some stencil
        // bits.
        gl.StencilMask(0xFF);
        const uint32_t c = stage.color;
        // The stage colour is ARGB; its channels are premultiplied by its alpha, e.g. 0x80FF0000
        // clears to about (0.502, 0, 0, 0.502).
        const float a = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
        frameClear = {static_cast<float>((c >> 16) & 0xFF) / 255.0f * a,
                      static_cast<float>((c >> 8) & 0xFF) / 255.0f * a, static_cast<float>(c & 0xFF) / 255.0f * a,
                      a};
        gl.ClearColor(frameClear[0], frameClear[1], frameClear[2], frameClear[3]);
        gl.ClearStencil(0);
        // Depth is never tested, but clearing it with the stencil clears a packed buffer whole
        // rather than masking out half of every value.
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (targetHasStencil ? GL_STENCIL_BUFFER_BIT : 0));
        // Lets clearsInstead skip a clear that would repeat this one.
        untouched = true;
        gl.Enable(GL_BLEND);
        blendState.reset();
        clipStack.begin(fbWidth, fbHeight, scaleX, scaleY);

        try {
            const Node root;
            for (const auto& child : stage.children()) {
                if (child) drawObject(*child, root);
            }
        } catch (...) {
            finishFrame(uploadsBefore);
            throw;
        }
        finishFrame(uploadsBefore);
    }

    void finishFrame(uint64_t uploadsBefore) {
        gl.Disable(GL_SCISSOR_TEST);
        gl.Disable(GL_STENCIL_TEST);
        stencilTarget.leave();
        gl.BindVertexArray(0);
        stats.textureUploads = static_cast<int>(textures.uploads() - uploadsBefore);
        // Drops the last bitmap fed to the default shader, so the shader does not keep it alive
        // between frames.
        defaultShader.bitmap->input.reset();
        textures.endFrame(frame, kMaxIdleFrames);
        for (auto it = layerSets.begin(); it != layerSets.end();) {
            LayerSet& set = it->second;
            const bool dead = set.owner.expired();
            for (auto layer = set.layers.begin(); layer != set.layers.end();) {
                // A layer drawn this frame gives 0; e.g. with kMaxIdleFrames 120 a layer last
                // drawn at frame 10 is kept through frame 130 and freed at the end of frame 131.
                if (dead || frame - layer->second.lastUsed > kMaxIdleFrames) {
                    textures.release(layer->second.texture);
                    layer = set.layers.erase(layer);
                } else {
                    ++layer;
                }
            }
            // A set left without layers is dropped, so the map holds only objects drawn lately.
            it = set.layers.empty() ? layerSets.erase(it) : std::next(it);
        }
        ++frame;
    }

    // The first rotated clip of a frame whose target has no stencil buffer moves the frame to one.
    bool provideStencil() {
        if (targetHasStencil) return true;
        // Only when the renderer was built with ownStencil; GLStencilTarget then takes over the
        // rest of the frame.
        return ownStencil && stencilTarget.enter(target, fbWidth, fbHeight);
    }

    bool framebufferHasStencil() {
        // The default framebuffer is queried by buffer name, a framebuffer object by attachment
        // point.
        const GLenum attachment = target == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        GLint type = GL_NONE;
        gl.GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        GLint bits = 0;
        if (type != GL_NONE) {
            gl.GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                   GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
        }
        // Errors from either query are drained; a failed query leaves bits at 0, read as no
        // stencil.
        drainErrors();
        return bits > 0;
    }

    // ---- display list ----

    void drawObject(const DisplayObject& object, const Node& parent) {
        if (!object.visible) return;
        Node node;
        node.matrix = object.localMatrix();
        // The object's local transform first, then the parent's.
        node.matrix.concat(parent.matrix);
        ColorTransform own = object.transform.colorTransform;
        // The object's alpha folds into its alpha multiplier before joining the parent's
        // transform.
        own.alphaMultiplier *= object.alpha;
        node.ct = parent.ct;
        node.ct.concat(own);
        node.blend = inherit(object.blendMode, parent.blend);
        // Nothing below can show: every alpha comes out at most 0.
        if (node.ct.alphaMultiplier <= 0 && node.ct.alphaOffset <= 0) return;
        // A singular matrix collapses everything to a line or point, so nothing drawn with it has
        // area.
        if (!node.matrix.isInvertible()) return;

        const bool clipped = object.scrollRect.has_value();
        // When push refuses the scroll rect, the object and its children are skipped and nothing
        // is popped.
        if (clipped && !clipStack.push(*object.scrollRect, node.matrix)) return;

        // These tests are not exclusive: an object that has Graphics and children draws its
        // Graphics first, then its children on top.
        if (const auto* shape = dynamic_cast<const Shape*>(&object)) drawGraphics(object, shape->graphics, node);
        if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) drawGraphics(object, sprite->graphics, node);
        if (const auto* raster = dynamic_cast<const RasterContent*>(&object)) drawImage(raster->rasterContent(), node);
        if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
            for (const auto& child : container->children()) {
                if (child) drawObject(*child, node);
            }
        }

        if (clipped) clipStack.pop();
    }

    void drawImage(const RasterContent::Image& image, const Node& node) {
        if (!image.bitmap || image.bitmap->disposed()) return;
        Matrix m = image.placement;
        m.concat(node.matrix);
        // Within 1e-9 of scale 1, so AUTO still snaps images whose matrix carries float noise.
        const bool unscaled = m.b == 0 && m.c == 0 && std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9;
        if (image.pixelSnapping == PixelSnapping::ALWAYS || (image.pixelSnapping == PixelSnapping::AUTO && unscaled)) {
            // Snaps the translation to whole stage units.
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        if (!m.isInvertible()) return;
        useBitmap(image.bitmap, image.smoothing, false);
        batch.clear();
        const Tint tint = GLTint::of(node.ct);
        // One quad over the bitmap in its own pixels with UVs 0..1; the placement goes in the
        // draw's matrix instead.
        batch.addQuad(0, 0, image.bitmap->width(), image.bitmap->height(), Matrix(), 0, 0, 1, 1, tint);
        submit(defaultShader, nullptr, m, tint.hasColorTransform, node.blend, nullptr);
    }

    /// Feeds a bitmap to the default shader's input for the next drawing.
    void useBitmap(const std::shared_ptr<BitmapData>& bitmap, bool smooth, bool repeat) {
        defaultShader.bitmap->input = bitmap;
        defaultShader.bitmap->filter = smooth ? ShaderFilter::LINEAR : ShaderFilter::NEAREST;
        defaultShader.bitmap->wrap = repeat ? ShaderWrap::REPEAT : ShaderWrap::CLAMP;
    }

    // ---- Graphics ----

    void drawGraphics(const DisplayObject& owner, const Graphics& graphics, const Node& node) {
        const auto& commands = graphics.commands();
        if (commands.empty()) return;
        const GraphicsCommand* fill = nullptr;
        const GraphicsCommand* line = nullptr;
        BlendMode blend = node.blend;
        size_t start = 0;
        const GraphicsCommand* startFill = nullptr;
        const GraphicsCommand* startLine = nullptr;
        // Flushes the run [start, end) and starts the next one after the command at `end`, which
        // the caller draws itself.
        const auto cut = [&](size_t end) {
            flushVector(owner, graphics, start, end, startFill, startLine, node, blend);
            start = end + 1;
        };
        for (size_t i = 0; i < commands.size(); ++i) {
            const GraphicsCommand& command = commands[i];
            // Only with a solid, bitmap or shader fill in force; otherwise the command stays in
            // the run for the rasteriser.
            if (const auto* quads = std::get_if<gfx::DrawQuads>(&command); quads && directFill(fill)) {
                cut(i);
                drawQuads(*quads, *fill, node, blend);
            } else if (const auto* triangles = std::get_if<gfx::DrawTriangles>(&command);
                       triangles && directFill(fill)) {
                cut(i);
                drawTriangles(*triangles, *fill, node, blend);
            } else if (const auto* override = std::get_if<gfx::OverrideBlendMode>(&command)) {
                cut(i);
                // Resolved against NORMAL, not the node's mode, so a NORMAL, LAYER or SHADER
                // override returns the run to plain NORMAL instead of the inherited mode.
                blend = inherit(override->blendMode, BlendMode::NORMAL);
            } else if (isFillStart(command)) {
                fill = &command;
                // State commands leave startFill and startLine alone: they stay inside the current
                // run, which replays them.
                continue;
            } else if (std::holds_alternative<gfx::EndFill>(command)) {
                fill = nullptr;
                continue;
            } else if (const auto* style = std::get_if<gfx::LineStyle>(&command)) {
                // A LineStyle without a thickness turns stroking off.
                line = style->thickness ? &command : nullptr;
                continue;
            } else {
                continue;
            }
            // Reached only after a cut: the next run starts with the fill and line in force here.
            startFill = fill;
            startLine = line;
        }
        // The tail after the last cut.
        flushVector(owner, graphics, start, commands.size(), startFill, startLine, node, blend);
    }

    // A rectangle normalised so that x0 < x1 and y0 < y1, with its fill's colour and alpha.
    struct SolidRect {
        double x0, y0, x1, y1;
        uint32_t color;
        double alpha;
    };

    // A run of solid-filled rectangles, unstroked and not overlapping within one fill (where the
    // even-odd rule would cut holes), is drawn as quads; anything else is rasterised.
    bool collectSolidRects(const std::vector<GraphicsCommand>& commands, size_t start, size_t end,
                           const GraphicsCommand* fill, const GraphicsCommand* line) {
        solidRects.clear();
        size_t groupStart = 0;
        for (size_t i = start; i < end; ++i) {
            const GraphicsCommand& command = commands[i];
            if (isFillStart(command) || std::holds_alternative<gfx::EndFill>(command)) {
                fill = std::holds_alternative<gfx::EndFill>(command) ? nullptr : &command;
                // A new fill or EndFill starts a new overlap group, since rectangles of different
                // fills are painted one after another.
                groupStart = solidRects.size();
            } else if (const auto* style = std::get_if<gfx::LineStyle>(&command)) {
                line = style->thickness ? &command : nullptr;
            } else if (const auto* rect = std::get_if<gfx::DrawRect>(&command)) {
                // Any stroke makes the run ineligible, because strokes need the rasteriser.
                if (line != nullptr) return false;
                // A rectangle without a fill paints nothing here; one under a shader fill is
                // skipped, as the rasteriser cannot paint it either.
                if (fill == nullptr || std::holds_alternative<gfx::BeginShaderFill>(*fill)) continue;
                const auto* solid = std::get_if<gfx::BeginFill>(fill);
                // Bitmap and gradient fills are rasterised.
                if (solid == nullptr) return false;
                // Normalised for negative sizes, e.g. x 10 with width -4 gives x0 6 and x1 10.
                SolidRect r{std::min(rect->x, rect->x + rect->width), std::min(rect->y, rect->y + rect->height),
                            std::max(rect->x, rect->x + rect->width), std::max(rect->y, rect->y + rect->height),
                            solid->color, solid->alpha};
                // Zero-area rectangles are dropped.
                if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
                // Past kMaxDirectRects in one group the pairwise overlap test gives way to the
                // rasteriser.
                if (solidRects.size() - groupStart >= kMaxDirectRects) return false;
                for (size_t k = groupStart; k < solidRects.size(); ++k) {
                    const SolidRect& o = solidRects[k];
                    // Strict comparisons: rectangles that only share an edge do not overlap.
                    if (r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1) return false;
                }
                solidRects.push_back(r);
            } else if (std::holds_alternative<gfx::DrawQuads>(command) ||
                       std::holds_alternative<gfx::DrawTriangles>(command)) {
                // Reached here without a fill, or with a shader fill the rasteriser cannot paint.
                if (fill != nullptr && !std::holds_alternative<gfx::BeginShaderFill>(*fill)) return false;
            } else if (paints(command)) {
                // Paths and circles need the rasteriser.
                return false;
            }
        }
        // True also when every rectangle was skipped, leaving the list empty; the caller then
        // draws nothing.
        return true;
    }

    void flushVector(const DisplayObject& owner, const Graphics& graphics, size_t start, size_t end,
                     const GraphicsCommand* fill, const GraphicsCommand* line, const Node& node, BlendMode blend) {
        const auto& commands = graphics.commands();
        // A run of only state commands paints nothing and costs no layer.
        if (start >= end) return;
        if (!std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(start),
                         commands.begin() + static_cast<std::ptrdiff_t>(end), paints)) {
            return;
        }
        if (collectSolidRects(commands, start, end, fill, line)) {
            if (solidRects.empty()) return;
            if (clearsInstead(node, blend)) return;
            batch.clear();
            for (const SolidRect& r : solidRects) {
                // Each rectangle carries its own fill's colour in its tint, so one draw call
                // covers several fills.
                const Tint tint = GLTint::solid(r.color, r.alpha, node.ct);
                // Sized at the origin and moved to its corner; node.matrix is applied through
                // submit's matrix.
                batch.addQuad(0, 0, r.x1 - r.x0, r.y1 - r.y0, Matrix(1, 0, 0, 1, r.x0, r.y0), 0, 0, 1, 1, tint);
            }
            const TextureOverride white{whiteTexture, 1, 1};
            // Passed as true so the shader applies the tint, which carries the fill colour.
            submit(defaultShader, nullptr, node.matrix, true, blend, &white);
            return;
        }
        // Everything else goes through a cached software layer.
        drawLayer(owner, graphics, start, end, fill, line, node, blend);
    }

    /// An opaque rectangle over everything the current clip lets through is a clear: the same
    /// pixels, without shading and blending every one of them.
    bool clearsInstead(const Node& node, BlendMode blend) {
        // Only a single rectangle, plain blending and a clip without stencil can become a clear.
        if (solidRects.size() != 1 || blend != BlendMode::NORMAL || clipStack.stencilled()) return false;
        const SolidRect& r = solidRects.front();
        const ColorTransform& ct = node.ct;
        // Any channel multiplier other than 1 or any offset changes the colour; only the alpha
        // multiplier may vary, as long as the product below is 1.
        if (ct.redMultiplier != 1 || ct.greenMultiplier != 1 || ct.blueMultiplier != 1 || ct.redOffset != 0 ||
            ct.greenOffset != 0 || ct.blueOffset != 0 || ct.alphaOffset != 0) {
            return false;
        }
        // NaN would slip through the clamp, so it is rejected first; the fill must come out
        // exactly opaque, e.g. alpha 1 with multiplier 1, or alpha 0.5 with multiplier 2.
        if (std::isnan(r.alpha) || std::clamp(r.alpha, 0.0, 1.0) * ct.alphaMultiplier != 1) return false;
        const Matrix& m = node.matrix;
        // Rotation or skew would leave the rectangle's image not axis-aligned.
        if (m.b != 0 || m.c != 0) return false;
        const Point a = m.transformPoint({r.x0, r.y0});
        const Point b = m.transformPoint({r.x1, r.y1});
        // The scissor box in framebuffer pixels; the rectangle, scaled to framebuffer pixels, must
        // cover it whole.
        const PixelBox box = clipStack.box();
        // Every pixel centre of the box well inside: no edge rule decides any pixel.
        if (std::min(a.x, b.x) * scaleX > box.x0 || std::max(a.x, b.x) * scaleX < box.x1 ||
            std::min(a.y, b.y) * scaleY > box.y0 || std::max(a.y, b.y) * scaleY < box.y1) {
            return false;
        }
        // The colour exactly as the fill's shader puts it out: the fill colour, opaque.
        const GLTint tint = GLTint::solid(r.color, r.alpha, ct);
        // Alpha forced to 1: the checks above already demand opacity, and the clear writes it
        // exactly.
        const std::array<float, 4> color{tint.multiplier[0], tint.multiplier[1], tint.multiplier[2], 1.0f};
        // Counted as a draw call whether the clear is issued or skipped.
        ++stats.drawCalls;
        // Nothing drawn yet and the frame's own clear colour: those pixels are already there. A
        // clear under a scissor is a full-screen shading pass in some drivers, not a fill.
        const auto byte = [](float v) { return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
        // Compared after rounding to 0..255, so float noise in the tint does not force a clear.
        if (untouched && std::equal(color.begin(), color.end(), frameClear.begin(),
                                    [&](float x, float y) { return byte(x) == byte(y); })) {
            return true;
        }
        untouched = false;
        gl.ClearColor(color[0], color[1], color[2], color[3]);
        gl.Clear(GL_COLOR_BUFFER_BIT);  // the scissor already holds the clip
        return true;
    }

    void drawLayer(const DisplayObject& owner, const Graphics& graphics, size_t start, size_t end,
                   const GraphicsCommand* fill, const GraphicsCommand* line, const Node& node, BlendMode blend) {
        const auto& commands = graphics.commands();
        ContentHash hash;
        // The Graphics' address, the fill and line in force at the run's start, and every command
        // of the run make up the content key.
        hash.add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&graphics)));
        if (fill) hash.add(*fill);
        if (line) hash.add(*line);
        for (size_t i = start; i < end; ++i) hash.add(commands[i]);

        // Object units to framebuffer pixels: the node's matrix, then the stage-to-framebuffer
        // scale.
        Matrix toFramebuffer = node.matrix;
        toFramebuffer.concat(Matrix(scaleX, 0, 0, scaleY, 0, 0));

        LayerSet& set = layerSets[&owner];
        // The map is keyed by address; a set whose owner died, or is another object at that
        // address, has its layers freed and passes to this owner.
        if (set.owner.expired() || set.owner.lock().get() != &owner) {
            for (auto& [key, old] : set.layers) textures.release(old.texture);
            set.layers.clear();
            set.owner = owner.weak_from_this();
        }
        // One layer per run, keyed by the run's first command index.
        Layer& layer = set.layers[start];
        layer.lastUsed = frame;
        // Reused only when content, transform and framebuffer size are all unchanged; any change,
        // even a translation, rasterises again.
        const bool current = layer.texture != 0 && layer.hash == hash.value && layer.matrix == toFramebuffer &&
                             layer.fbWidth == fbWidth && layer.fbHeight == fbHeight;
        if (!current) rasterise(layer, commands, start, end, fill, line, toFramebuffer, hash.value);
        // Nothing in view, or the run has no bounds.
        if (layer.area.empty()) return;

        batch.clear();
        const Tint tint = GLTint::of(node.ct);
        // The layer's pixel box back in stage units, e.g. area x0 100 at scaleX 2 puts the quad at
        // x 50, since submit's matrix works in stage units.
        const double x = layer.area.x0 / scaleX;
        const double y = layer.area.y0 / scaleY;
        const double w = (layer.area.x1 - layer.area.x0) / scaleX;
        const double h = (layer.area.y1 - layer.area.y0) / scaleY;
        batch.addQuad(0, 0, w, h, Matrix(1, 0, 0, 1, x, y), 0, 0, 1, 1, tint);
        // The texture is exactly the area's size, so UVs 0..1 map it pixel for pixel.
        const TextureOverride texture{layer.texture, layer.area.x1 - layer.area.x0, layer.area.y1 - layer.area.y0};
        // Identity matrix, as the quad is already in stage units; the layer holds the fill
        // colours, so the tint adds only the node's colour transform.
        submit(defaultShader, nullptr, Matrix(), tint.hasColorTransform, blend, &texture);
    }

    void rasterise(Layer& layer, const std::vector<GraphicsCommand>& commands, size_t start, size_t end,
                   const GraphicsCommand* fill, const GraphicsCommand* line, const Matrix& toFramebuffer,
                   uint64_t hash) {
        ++stats.layersRasterised;
        layer.hash = hash;
        layer.matrix = toFramebuffer;
        layer.fbWidth = fbWidth;
        layer.fbHeight = fbHeight;
        // Cleared first, so an early return leaves an empty area and drawLayer draws nothing.
        layer.area = {};

        Graphics cut;
        // The fill and line in force at the run's start are replayed first, so the run paints as
        // it would in place.
        if (fill) replay(cut, *fill);
        if (line) replay(cut, *line);
        double lineReach = 0;
        for (size_t i = start; i < end; ++i) {
            replay(cut, commands[i]);
            if (const auto* style = std::get_if<gfx::LineStyle>(&commands[i]); style && style->thickness) {
                // The widest stroke thickness, capped at 255, widens the margin below.
                lineReach = std::max(lineReach, std::clamp(*style->thickness, 0.0, 255.0));
            }
        }
        if (const auto* style = line ? std::get_if<gfx::LineStyle>(line) : nullptr; style && style->thickness) {
            lineReach = std::max(lineReach, std::clamp(*style->thickness, 0.0, 255.0));
        }
        const auto bounds = cut.bounds();
        // No bounds: nothing to paint.
        if (!bounds) return;

        // Ink reaches past the recorded bounds by antialiasing, hairlines and miters.
        const double scale = std::max({1.0, std::hypot(toFramebuffer.a, toFramebuffer.b),
                                       std::hypot(toFramebuffer.c, toFramebuffer.d)});
        // In framebuffer pixels: 2 for antialiasing plus three line widths at the larger axis
        // scale, e.g. thickness 4 at scale 2 gives 2 + 4 * 2 * 3 = 26.
        const double margin = 2 + lineReach * scale * 3;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        // The four corners of the bounds through the transform give an axis-aligned box that holds
        // the transformed bounds.
        for (const Point& corner : {Point(bounds->left(), bounds->top()), Point(bounds->right(), bounds->top()),
                                    Point(bounds->left(), bounds->bottom()),
                                    Point(bounds->right(), bounds->bottom())}) {
            const Point p = toFramebuffer.transformPoint(corner);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const double limit = 1 << 29;
        // Clamped to plus or minus 2^29 before conversion, so huge or infinite bounds cannot
        // overflow int.
        const auto edge = [limit](double v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
        PixelBox area{edge(std::floor(x0 - margin)), edge(std::floor(y0 - margin)), edge(std::ceil(x1 + margin)),
                      edge(std::ceil(y1 + margin))};
        // Only the part inside the framebuffer is rasterised and kept.
        area = area.intersect({0, 0, fbWidth, fbHeight});
        if (area.empty()) return;

        const int w = area.x1 - area.x0;
        const int h = area.y1 - area.y0;
        // Every pixel starts at 0, transparent, for each rasterisation.
        layerPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        Compositor::Surface surface{layerPixels.data(), w, h, true};
        Matrix toLayer = toFramebuffer;
        // Moves the area's corner to the buffer's origin.
        toLayer.translate(-area.x0, -area.y0);
        // No colour transform here: the node's is applied when the layer is drawn, and it is not
        // in the hash, so a colour change alone does not rasterise again.
        VectorRasterizer::renderGraphics(surface, cut, toLayer, ColorTransform(), Compositor::Op::Normal,
                                         {0, 0, w, h});
        layer.texture = textures.upload(layer.texture, layerPixels, w, h);
        layer.area = area;
    }

    void drawQuads(const gfx::DrawQuads& q, const GraphicsCommand& fill, const Node& node, BlendMode blend) {
        const int count = q.quadCount();
        if (count == 0) return;
        Shader* shader = &defaultShader;
        const ShaderValues* values = nullptr;
        Tint tint = GLTint::of(node.ct);
        TextureOverride white{whiteTexture, 1, 1};
        const TextureOverride* override = nullptr;
        // Divides rect coordinates into UVs; stays 1 for solid fills, whose white texel makes UVs
        // irrelevant.
        double texW = 1, texH = 1;
        if (const auto* solid = std::get_if<gfx::BeginFill>(&fill)) {
            tint = GLTint::solid(solid->color, solid->alpha, node.ct);
            // Solid fills draw the white texel tinted with the fill colour.
            override = &white;
        } else if (const auto* bitmapFill = std::get_if<gfx::BeginBitmapFill>(&fill)) {
            if (!bitmapFill->bitmap || bitmapFill->bitmap->disposed()) return;
            useBitmap(bitmapFill->bitmap, bitmapFill->smooth, bitmapFill->repeat);
            texW = bitmapFill->bitmap->width();
            texH = bitmapFill->bitmap->height();
        } else {
            const auto& shaderFill = std::get<gfx::BeginShaderFill>(fill);
            shader = shaderFill.shader.get();
            // A shader fill without a shader draws nothing.
            if (shader == nullptr) return;
            if (!shader->glProgramGenerated) shader->init();
            values = shaderFill.values.get();
            // Rects are in the main input's pixels; without a bitmap there texW and texH stay 1,
            // and the rect values serve as UVs directly.
            if (const auto input = GLShaderParameters::mainInput(*shader)) {
                const GLShaderParameters::InputState state = GLShaderParameters::stateOf(*input, values);
                if (state.bitmap && !state.bitmap->disposed()) {
                    texW = state.bitmap->width();
                    texH = state.bitmap->height();
                }
            }
        }

        batch.clear();
        batch.setTint(tint);
        for (int i = 0; i < count; ++i) {
            // Each quad reads its rectangle at indices[i] when indices are given, else the i-th;
            // e.g. index 3 reads rects[12..15].
            const size_t r = 4 * static_cast<size_t>(q.indices.empty() ? i : q.indices[static_cast<size_t>(i)]);
            const double rx = q.rects[r], ry = q.rects[r + 1], rw = q.rects[r + 2], rh = q.rects[r + 3];
            // Built at the origin with its size and placed by its own transform; UVs come from the
            // source rectangle, e.g. rect (32, 0, 32, 32) on a 128x64 bitmap gives u 0.25..0.5 and
            // v 0..0.5.
            batch.addQuad(0, 0, rw, rh, quadMatrix(q, i, rx, ry), rx / texW, ry / texH, (rx + rw) / texW,
                          (ry + rh) / texH);
        }
        submit(*shader, values, node.matrix, tint.hasColorTransform, blend, override);
    }

    void drawTriangles(const gfx::DrawTriangles& t, const GraphicsCommand& fill, const Node& node,
                       BlendMode blend) {
        const size_t vertexCount = t.vertices.size() / 2;
        if (vertexCount == 0) return;
        // With 2 or more entries per vertex the first two are u and v; any others are skipped.
        const size_t uvStride = t.uvtData.size() / vertexCount;
        Shader* shader = &defaultShader;
        const ShaderValues* values = nullptr;
        Tint tint = GLTint::of(node.ct);
        TextureOverride white{whiteTexture, 1, 1};
        const TextureOverride* override = nullptr;
        std::optional<Matrix> toTexture;  // for a bitmap fill without texture coordinates
        if (const auto* solid = std::get_if<gfx::BeginFill>(&fill)) {
            tint = GLTint::solid(solid->color, solid->alpha, node.ct);
            override = &white;
        } else if (const auto* bitmapFill = std::get_if<gfx::BeginBitmapFill>(&fill)) {
            if (!bitmapFill->bitmap || bitmapFill->bitmap->disposed()) return;
            useBitmap(bitmapFill->bitmap, bitmapFill->smooth, bitmapFill->repeat);
            if (uvStride < 2) {
                // Without UVs, vertex positions go through the inverse fill matrix into bitmap
                // pixels, then are divided by the bitmap size; e.g. no matrix on a 100x50 bitmap
                // maps vertex (50, 25) to UV (0.5, 0.5).
                Matrix m = bitmapFill->matrix.value_or(Matrix());
                // A singular fill matrix has no inverse, so nothing is drawn.
                if (!m.isInvertible()) return;
                m.invert();
                m.concat(Matrix(1.0 / bitmapFill->bitmap->width(), 0, 0, 1.0 / bitmapFill->bitmap->height(), 0, 0));
                toTexture = m;
            }
        } else {
            const auto& shaderFill = std::get<gfx::BeginShaderFill>(fill);
            shader = shaderFill.shader.get();
            if (shader == nullptr) return;
            if (!shader->glProgramGenerated) shader->init();
            values = shaderFill.values.get();
        }

        batch.clear();
        batch.setTint(tint);
        for (size_t v = 0; v < vertexCount; ++v) {
            // Zero-initialised, so solid and shader fills without UVs get 0, 0.
            Vertex out{};
            out.x = static_cast<float>(t.vertices[2 * v]);
            out.y = static_cast<float>(t.vertices[2 * v + 1]);
            if (uvStride >= 2) {
                out.u = static_cast<float>(t.uvtData[uvStride * v]);
                out.v = static_cast<float>(t.uvtData[uvStride * v + 1]);
            } else if (toTexture) {
                const Point uv = toTexture->transformPoint({t.vertices[2 * v], t.vertices[2 * v + 1]});
                out.u = static_cast<float>(uv.x);
                out.v = static_cast<float>(uv.y);
            }
            vertices.push_back(out);
        }
        // Without indices, vertices form consecutive triples and a remainder of 1 or 2 is ignored.
        const size_t triangleCount = t.indices.empty() ? vertexCount / 3 : t.indices.size() / 3;
        for (size_t tri = 0; tri < triangleCount; ++tri) {
            uint32_t v[3];
            for (size_t k = 0; k < 3; ++k) {
                v[k] = t.indices.empty() ? static_cast<uint32_t>(3 * tri + k)
                                         : static_cast<uint32_t>(t.indices[3 * tri + k]);
            }
            if (t.culling != TriangleCulling::NONE) {
                // Facing is judged on screen, y down, as the software rasteriser does.
                Point p[3];
                for (size_t k = 0; k < 3; ++k) {
                    p[k] = node.matrix.transformPoint({t.vertices[2 * v[k]], t.vertices[2 * v[k] + 1]});
                }
                // Twice the signed area on screen; with y down, a positive value means clockwise
                // as seen.
                const double cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
                // POSITIVE culls positive areas and NEGATIVE negative ones; degenerate triangles,
                // with area 0, are never culled.
                if (t.culling == TriangleCulling::POSITIVE ? cross > 0 : cross < 0) continue;
            }
            indices.insert(indices.end(), {v[0], v[1], v[2]});
        }
        // Everything was culled: no draw, but the bitmap reference set by useBitmap is dropped as
        // submit would have done.
        if (indices.empty()) {
            defaultShader.bitmap->input.reset();
            return;
        }
        submit(*shader, values, node.matrix, tint.hasColorTransform, blend, override);
    }

    // ---- GL submission ----

    /// Object coordinates through `m` to the stage, then to clip space, column-major.
    void clipMatrix(const Matrix& m, float out[16]) const {
        // Maps stage x 0..stageWidth to -1..1 and y 0..stageHeight to 1..-1, flipping y; e.g. on
        // an 800x600 stage the point (400, 0) lands at (0, 1).
        const double sx = 2.0 / stageWidth;
        const double sy = -2.0 / stageHeight;
        std::fill(out, out + 16, 0.0f);
        out[0] = static_cast<float>(m.a * sx);
        out[1] = static_cast<float>(m.b * sy);
        out[4] = static_cast<float>(m.c * sx);
        out[5] = static_cast<float>(m.d * sy);
        out[10] = 1;
        out[12] = static_cast<float>(m.tx * sx - 1);
        out[13] = static_cast<float>(m.ty * sy + 1);
        out[15] = 1;
    }

    /// Draws `vertices` and `indices` with the shader's program, its parameters uploaded by name.
    void submit(Shader& shader, const ShaderValues* values, const Matrix& matrix, bool hasColorTransform,
                BlendMode blend, const TextureOverride* override, bool counted = true) {
        // An empty batch draws nothing and leaves `untouched` as it was.
        if (indices.empty()) return;
        untouched = false;
        // The shader's flags for this draw become constants in a specialised program where they
        // build.
        GLProgramCache::Program& program = programs.program(shader, parameters.flagsOf(shader, values, hasColorTransform));
        gl.UseProgram(program.id);
        blendState.apply(blend);

        // Textures, one unit per sampler.
        int unit = 0;
        // Sent as aster_TextureSize; stays 1x1 when the main input has no texture.
        float textureSize[2] = {1, 1};
        const auto main = GLShaderParameters::mainInput(shader);
        // Units follow the order of the shader's inputs, and only samplers the program uses get
        // one.
        for (const auto& [name, input] : shader.inputs) {
            const GLint location = programs.uniform(program, name);
            if (location < 0) continue;
            gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            GLTextureCache::Texture texture;
            // An override replaces only the main input, always sampled nearest and clamped: the
            // white texel or a layer texture.
            if (override != nullptr && input == main) {
                gl.BindTexture(GL_TEXTURE_2D, override->id);
                textures.setSampling(ShaderFilter::NEAREST, ShaderWrap::CLAMP);
                texture = {override->id, override->width, override->height};
            } else {
                const GLShaderParameters::InputState state = GLShaderParameters::stateOf(*input, values);
                texture = textures.bind(state.bitmap, state.filter, state.wrap);
                // An input without a bitmap samples the transparent texel instead of whatever was
                // bound before.
                if (texture.id == 0) gl.BindTexture(GL_TEXTURE_2D, clearTexture);
            }
            if (input == main && texture.id != 0) {
                textureSize[0] = static_cast<float>(texture.width);
                textureSize[1] = static_cast<float>(texture.height);
            }
            gl.Uniform1i(location, unit);
            ++unit;
        }
        gl.ActiveTexture(GL_TEXTURE0);

        float clip[16];
        clipMatrix(matrix, clip);
        // A location of -1 means the program does not use that uniform, so it is skipped.
        if (program.matrix >= 0) gl.UniformMatrix4fv(program.matrix, 1, GL_FALSE, clip);
        if (program.hasColorTransform >= 0) gl.Uniform1i(program.hasColorTransform, hasColorTransform ? 1 : 0);
        if (program.textureSize >= 0) gl.Uniform2f(program.textureSize, textureSize[0], textureSize[1]);

        // The platform's own inputs. Quads go as unindexed GL_QUADS where the context has them,
        // their corners reordered: what llvmpipe fills as rectangles, without its general triangle
        // set-up. The batch is spent after this drawing.
        const bool asQuads = quadPrimitives && batch.onlyQuads();
        // Done before the upload, so the buffer holds the reordered corners.
        if (asQuads) GLBatch::cornersAround(vertices.data(), vertices.size());
        gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                      GL_STREAM_DRAW);
        const auto field = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        const GLsizei stride = sizeof(Vertex);
        parameters.switchOffArrays();
        for (const auto& [slot, size, offset] : {std::tuple{GLProgramCache::POSITION, 2, offsetof(Vertex, x)},
                                                 std::tuple{GLProgramCache::TEXTURE_COORD, 2, offsetof(Vertex, u)}}) {
            // Position and texture coordinates go only to programs that declare them at their
            // fixed slots; the rest are disabled.
            if (program.slotsUsed & (1u << slot)) {
                gl.EnableVertexAttribArray(slot);
                gl.VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, field(offset));
            } else {
                gl.DisableVertexAttribArray(slot);
            }
        }
        uploadTints(program);

        // Shader parameters follow the platform's own inputs and are told the vertex count and
        // whether quads are drawn.
        parameters.upload(shader, values, program, vertices.size(), asQuads);

        if (asQuads) {
            // No index buffer: GL_QUADS takes four consecutive vertices per quad.
            gl.DrawArrays(kQuads, 0, static_cast<GLsizei>(vertices.size()));
        } else {
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            // 32-bit indices, so a batch is not limited to 65536 vertices.
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                          indices.data(), GL_STREAM_DRAW);
            gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        }
        // Stencil quads pass counted false and stay out of the draw-call count.
        if (counted) ++stats.drawCalls;
        // The default shader holds its bitmap for this one draw only.
        if (&shader == &defaultShader) defaultShader.bitmap->input.reset();
    }

    /// The batch's colour inputs the program reads: constants when the drawing has one tint, as
    /// nearly all do, otherwise an array of each beside the vertices.
    void uploadTints(const GLProgramCache::Program& program) {
        struct Input {
            GLuint slot;
            size_t size;
            size_t offset;  // into GLTint
        };
        static constexpr Input kInputs[] = {{GLProgramCache::ALPHA, 1, offsetof(Tint, alpha)},
                                            {GLProgramCache::COLOR_MULTIPLIER, 4, offsetof(Tint, multiplier)},
                                            {GLProgramCache::COLOR_OFFSET, 4, offsetof(Tint, offset)}};
        tintValues.clear();
        std::array<std::pair<const Input*, size_t>, std::size(kInputs)> arrays;
        size_t arrayCount = 0;
        for (const Input& input : kInputs) {
            // Each slot's array is disabled first, so a constant set below is not hidden by an
            // array left from an earlier draw.
            gl.DisableVertexAttribArray(input.slot);
            // A tint input the program does not declare gets neither a constant nor an array.
            if (!(program.slotsUsed & (1u << input.slot))) continue;
            if (batch.oneTint()) {
                // Missing components are padded from (0, 0, 0, 1), so the one-float alpha becomes
                // (alpha, 0, 0, 1).
                float constant[4] = {0, 0, 0, 1};
                std::copy_n(batch.firstTint().input(input.offset), input.size, constant);
                gl.VertexAttrib4f(input.slot, constant[0], constant[1], constant[2], constant[3]);
                continue;
            }
            // Records where this input's per-vertex values begin in tintValues, as a float index.
            arrays[arrayCount++] = {&input, tintValues.size()};
            batch.spreadTint(input.offset, input.size, tintValues);
        }
        if (arrayCount == 0) return;
        gl.BindBuffer(GL_ARRAY_BUFFER, tintBuffer);
        // Every array shares one buffer at its own offset, tightly packed with stride 0.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tintValues.size() * sizeof(float)),
                      tintValues.data(), GL_STREAM_DRAW);
        for (size_t i = 0; i < arrayCount; ++i) {
            const auto& [input, at] = arrays[i];
            gl.EnableVertexAttribArray(input->slot);
            gl.VertexAttribPointer(input->slot, static_cast<GLint>(input->size), GL_FLOAT, GL_FALSE, 0,
                                   reinterpret_cast<const void*>(at * sizeof(float)));
        }
    }

    // A rotated clip's quad into the stencil buffer; the clip stack has set the stencil state.
    void drawStencilQuad(const Point (&corners)[4]) {
        batch.clear();
        // With an identity matrix the corners are taken as stage coordinates.
        for (const Point& p : corners) vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0, 0});
        // Two triangles, 0-1-2 and 1-3-2, cover the four corners.
        indices.insert(indices.end(), {0u, 1u, 2u, 1u, 3u, 2u});
        const TextureOverride white{whiteTexture, 1, 1};
        // Not counted as a draw call.
        submit(defaultShader, nullptr, Matrix(), false, BlendMode::NORMAL, &white, false);
    }

    GLFunctions gl;
    GLProgramCache programs;
    GLTextureCache textures;
    GraphicsShader defaultShader;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint tintBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint clearTexture = 0;

    // Declared after gl and programs, which it uses, so those are constructed first.
    GLShaderParameters parameters{gl, programs};
    GLBlendState blendState{gl};
    GLStencilTarget stencilTarget{gl};
    // The clip stack calls back into the renderer to draw stencil quads and to obtain a stencil
    // buffer.
    GLClipStack clipStack{gl, [this](const Point(&corners)[4]) { drawStencilQuad(corners); },
                          [this] { return provideStencil(); }};
    GLBatch batch;
    // References into the batch, so what is pushed here is the batch's own data.
    std::vector<Vertex>& vertices = batch.vertices;
    std::vector<uint32_t>& indices = batch.indices;
    std::vector<float> tintValues;
    std::vector<SolidRect> solidRects;
    std::vector<uint32_t> layerPixels;
    // Keyed by object address; LayerSet.owner tells a new object at a reused address apart.
    std::unordered_map<const DisplayObject*, LayerSet> layerSets;

    FrameStats stats;
    // Counts finished frames; layer and texture ageing compare against it.
    uint64_t frame = 0;
    int fbWidth = 1;
    int fbHeight = 1;
    int stageWidth = 1;
    int stageHeight = 1;
    double scaleX = 1;
    double scaleY = 1;
    GLuint target = 0;  // the framebuffer bound when the frame began
    bool targetHasStencil = false;
    bool ownStencil = true;
    bool quadPrimitives = false;  // the context draws GL_QUADS
    std::array<float, 4> frameClear{};
    bool untouched = false;  // nothing drawn since the frame's clear
};

// Construction builds the default shader's program and throws if that fails.
GLRenderer::GLRenderer(const ProcLoader& loader, ShaderDialect dialect, bool ownStencil)
    : impl(std::make_unique<Impl>(loader, dialect, ownStencil)) {}

GLRenderer::~GLRenderer() = default;

void GLRenderer::render(const Stage& stage, int framebufferWidth, int framebufferHeight) {
    impl->render(stage, framebufferWidth, framebufferHeight);
}

// Stats of the most recent frame; render resets them when it starts.
const GLRenderer::FrameStats& GLRenderer::lastFrame() const { return impl->stats; }

}  // namespace aster
