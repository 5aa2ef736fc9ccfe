#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxFrameCollectionType.hpp"

namespace nova {

class NxFrame;
class NxGraphic;

/// The frames cut from one graphic in one way. A collection registers itself on its graphic by
/// type, so the same cut is found again instead of being made twice: build one with `create`
/// (or a subclass's factory), which registers it once it is owned.
class NxFramesCollection : public INxDestroyable, public std::enable_shared_from_this<NxFramesCollection> {
public:
    /// Unregistered: use `create`, or call `registerOnParent` once the collection is owned.
    NxFramesCollection(const std::shared_ptr<NxGraphic>& parent, std::optional<NxFrameCollectionType> type = std::nullopt,
                       std::shared_ptr<NxPoint> border = nullptr);
    ~NxFramesCollection() override = default;

    [[nodiscard]] static std::shared_ptr<NxFramesCollection> create(const std::shared_ptr<NxGraphic>& parent,
                                                                    std::optional<NxFrameCollectionType> type = std::nullopt,
                                                                    std::shared_ptr<NxPoint> border = nullptr);

    /// Appends the frame and caches its matrices; a frame whose name is taken is not added, and
    /// the frame already under that name comes back.
    std::shared_ptr<NxFrame> pushFrame(const std::shared_ptr<NxFrame>& frame);
    /// Clips the rectangle to the parent's bitmap, in place; returns it.
    std::shared_ptr<NxRect> checkFrame(const std::shared_ptr<NxRect>& frame);
    /// Cuts one frame; the region, clipped, becomes the frame's own rectangle.
    std::shared_ptr<NxFrame> addSpriteSheetFrame(const std::shared_ptr<NxRect>& region);
    /// Destroys the frames and leaves the parent's registry, so no lookup finds an empty cut.
    void destroy() override;

    /// Enters this collection in its parent's registry (nothing without a type or a parent).
    void registerOnParent();

    std::vector<std::shared_ptr<NxFrame>> frames;
    std::map<std::string, std::shared_ptr<NxFrame>> framesHash;
    /// The graphic owns its collections, not the other way round.
    std::weak_ptr<NxGraphic> parent;
    std::optional<NxFrameCollectionType> type;
    std::shared_ptr<NxPoint> border;
};

}  // namespace nova
