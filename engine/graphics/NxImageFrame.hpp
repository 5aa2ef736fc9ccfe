#pragma once

#include <memory>

#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphicSource.hpp"

namespace nova {

/// A collection of one frame: a rectangle of a graphic, the whole bitmap by default.
class NxImageFrame : public NxFramesCollection {
public:
    /// Unregistered: use `create`.
    explicit NxImageFrame(const std::shared_ptr<NxGraphic>& parent, std::shared_ptr<NxPoint> border = nullptr);

    [[nodiscard]] static std::shared_ptr<NxImageFrame> create(const std::shared_ptr<NxGraphic>& parent,
                                                              std::shared_ptr<NxPoint> border = nullptr);

    /// The graphic's image collection over exactly this rectangle and border, or nullptr.
    [[nodiscard]] static std::shared_ptr<NxImageFrame> findFrame(const std::shared_ptr<NxGraphic>& graphic,
                                                                 const std::shared_ptr<NxRect>& rectangle,
                                                                 const std::shared_ptr<NxPoint>& border = nullptr);
    /// The collection over `region` (the whole bitmap when null), found again or cut now. A
    /// region's width or height of exactly 0 reaches to the bitmap's edge; the region becomes
    /// the frame's own rectangle. nullptr when there is no graphic.
    [[nodiscard]] static std::shared_ptr<NxImageFrame> fromGraphic(const std::shared_ptr<NxGraphic>& graphic,
                                                                   std::shared_ptr<NxRect> region = nullptr);
    /// `fromGraphic` of the cached graphic for any source the bitmap cache accepts.
    [[nodiscard]] static std::shared_ptr<NxImageFrame> fromRectangle(const NxGraphicSource& source,
                                                                     std::shared_ptr<NxRect> region);

    /// The one frame, or nullptr when there is none.
    [[nodiscard]] std::shared_ptr<NxFrame> get_frame() const;
};

}  // namespace nova
