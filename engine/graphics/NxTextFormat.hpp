#pragma once

#include <memory>
#include <optional>

#include "engine/foundation/NxColor.hpp"
#include "platform/text/TextFormat.hpp"

namespace nova {

/// A colour and style laid over a range of a text's characters (`NxText::addFormat`). Formats
/// are shared by reference: a text finds its ranges of a format by the very object.
class NxTextFormat {
public:
    /// The platform format gets the colour, bold and italic given and nothing else.
    explicit NxTextFormat(std::optional<NxColor> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                          std::optional<bool> italic = std::nullopt,
                          std::optional<NxColor> borderColor = std::nullopt);

    /// Colour of this range's border copies; only its RGB part is used. 0 when not given.
    NxColor borderColor = 0;
    std::shared_ptr<aster::TextFormat> format;
};

}  // namespace nova
