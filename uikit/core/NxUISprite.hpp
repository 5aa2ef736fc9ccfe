#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {

/// The toolkit's sprite: resized by reloading its unscaled image at the asked size, keeping a
/// width-to-height ratio and one point of itself in place while its size changes.
class NxUISprite : public NxSprite, public INxUIWidget, public IResizable {
public:
    [[nodiscard]] static std::shared_ptr<NxUISprite> create(double X = 0, double Y = 0,
                                                            std::optional<NxGraphicSource> Graphic = std::nullopt);
    ~NxUISprite() override = default;

    void destroy() override;
    /// Also remembers the loaded image's asset key (else its cache key) as the one to scale.
    std::shared_ptr<NxSprite> loadGraphic(const NxGraphicSource& Graphic, bool Animated = false, int32_t Width = 0,
                                          int32_t Height = 0, bool Unique = false,
                                          std::optional<std::string> Key = std::nullopt) override;
    /// The ratio first (when above 0), then the unscaled image at that size; the resize point
    /// stays where it was. A sprite without an image key keeps its image and size.
    void resize(double w, double h) override;
    /// Loads without changing the image that resizes start from.
    void loadFromScaledGraphic(const NxGraphicSource& Graphic, bool Animated = false, int32_t Width = 0,
                               int32_t Height = 0, bool Unique = false,
                               std::optional<std::string> Key = std::nullopt);
    double set_resize_ratio(double value);
    /// Keeps a copy of the point; none changes nothing.
    std::shared_ptr<NxPoint> set_resize_point(const std::shared_ptr<NxPoint>& point);

    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    bool set_active(bool value) override { return NxSprite::set_active(value); }
    bool set_visible(bool value) override { return NxSprite::set_visible(value); }
    double set_x(double value) override { return NxSprite::set_x(value); }
    double set_y(double value) override { return NxSprite::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxSprite::get_width(); }
    double set_width(double value) override { return NxSprite::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxSprite::get_height(); }
    double set_height(double value) override { return NxSprite::set_height(value); }

    /// Set by the owner, never read here; not owned.
    std::weak_ptr<NxBasic> ptr_owner;
    /// Written through `set_resize_ratio`.
    double resize_ratio = 0;
    /// 1: the height follows the ratio; any other value: the width.
    int32_t resize_ratio_axis = 1;
    /// Written through `set_resize_point`; fractions of the size; none keeps the position.
    std::shared_ptr<NxPoint> resize_point;
    std::string _originalKey;

protected:
    NxUISprite() = default;
};

}  // namespace nova
