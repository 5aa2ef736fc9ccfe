#pragma once

#include <optional>
#include <string>

#include "platform/text/TextFormatAlign.hpp"

namespace nova {

/// Text alignment as its name: "left", "center", "right" or "justify". Any other text may be
/// held (alignments come from layout files); it converts as "left".
class NxTextAlign {
public:
    static const NxTextAlign LEFT;
    static const NxTextAlign CENTER;
    static const NxTextAlign RIGHT;
    static const NxTextAlign JUSTIFY;

    explicit NxTextAlign(std::string value) : value_(std::move(value)) {}

    /// The platform's code: "center" 0, "justify" 2, "right" 4; any other name, a different
    /// case included, and a missing value 3 (left).
    [[nodiscard]] static aster::TextFormatAlign toAster(const std::optional<NxTextAlign>& alignment);
    /// Code 0 "center", 2 "justify", 4 "right"; every other code and a missing one "left".
    [[nodiscard]] static NxTextAlign fromAster(std::optional<aster::TextFormatAlign> code);

    [[nodiscard]] const std::string& value() const { return value_; }
    [[nodiscard]] bool operator==(const NxTextAlign&) const = default;

private:
    std::string value_;
};

inline const NxTextAlign NxTextAlign::LEFT{"left"};
inline const NxTextAlign NxTextAlign::CENTER{"center"};
inline const NxTextAlign NxTextAlign::RIGHT{"right"};
inline const NxTextAlign NxTextAlign::JUSTIFY{"justify"};

}  // namespace nova
