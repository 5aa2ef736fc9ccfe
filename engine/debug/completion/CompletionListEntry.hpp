#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace aster {
class Bitmap;
class BitmapData;
class TextField;
}  // namespace aster

namespace nova {

/// One row of a completion list: 150 x 20, a grey background (lighter when highlighted) and a
/// white label 4 pixels from the left, cut at the row's right edge.
class CompletionListEntry : public aster::Sprite {
public:
    CompletionListEntry();

    /// A text wider than the row is cut at its edge; the row stays that wide for later texts.
    void setItem(const std::string& item);
    bool set_selected(bool value);
    /// Creates the two shared row backgrounds when they do not exist yet.
    static void initBitmapDatas();

    /// Written through `set_selected`.
    bool selected = false;
    std::shared_ptr<aster::Bitmap> background;
    std::shared_ptr<aster::TextField> label;

    inline static std::shared_ptr<aster::BitmapData> normalBitmapData;
    inline static std::shared_ptr<aster::BitmapData> highlightBitmapData;
};

}  // namespace nova
