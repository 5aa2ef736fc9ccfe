#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graphics/NxDrawItemType.hpp"
#include "engine/graphics/NxShaderParameter.hpp"
#include "platform/display/BlendMode.hpp"

namespace nova {

class NxCamera;
class NxGraphic;

/// Base of the per-camera batch items: the keys a batch is matched on and its links in the
/// camera's draw stack, its chain of items of one kind and the shared free lists.
class NxDrawBaseItem {
public:
    explicit NxDrawBaseItem(NxDrawItemType type) : type(type) {}
    virtual ~NxDrawBaseItem();
    NxDrawBaseItem(const NxDrawBaseItem&) = delete;
    NxDrawBaseItem& operator=(const NxDrawBaseItem&) = delete;

    /// Makes the item ready for its next user: no graphic, no smoothing, unlinked. The colour
    /// flags, blend and shader stay until that user sets them.
    virtual void reset();
    /// Counts one draw call; subclasses call it after their platform call.
    virtual void render(NxCamera& camera);

    /// Every blend mode batches as 0; the `blend` key itself tells modes apart.
    [[nodiscard]] static int32_t blendToInt(std::optional<aster::BlendMode> blend);

    /// Item renders since the start of the current draw.
    inline static int32_t drawCalls = 0;

    /// Next item of the same kind, in a camera's chain or a free list. The chains own the items.
    std::shared_ptr<NxDrawBaseItem> nextTyped;
    /// Next item of the camera's draw stack, in drawing order. Not owning: every item on a stack
    /// is also on its camera's chain of that kind, and an owning link here would close a cycle.
    NxDrawBaseItem* next = nullptr;
    /// The graphic whose bitmap every quad of the item samples.
    std::shared_ptr<NxGraphic> graphics;
    bool antialiasing = false;
    /// The quads carry red, green and blue multipliers.
    bool colored = false;
    /// The quads carry colour offsets.
    bool hasColorOffsets = false;
    int32_t blending = 0;
    /// Absent is drawn as normal but batches apart from an explicit normal.
    std::optional<aster::BlendMode> blend;
    /// Set by the subclass; never changes.
    NxDrawItemType type;

protected:
    /// A uniform flag: its array is made when missing and only its first element is written.
    static void setShaderFlag(const std::shared_ptr<NxShaderParameter<bool>>& parameter, bool value);
};

}  // namespace nova
