#pragma once

#include <cstdint>
#include <string>

namespace nova {

/// A localisation service; the toolkit has none of its own, an application supplies one.
class ITongue {
public:
    virtual ~ITongue() = default;

    /// The localised text for `flag` in `context`.
    virtual std::string get(const std::string& flag, const std::string& context, bool safe) = 0;
    /// The font to use in place of `fontName`.
    virtual std::string getFont(const std::string& fontName) = 0;
    /// The size to use in place of `size` for that font.
    virtual int32_t getFontSize(const std::string& fontName, int32_t size) = 0;

    /// The current locale's id; layout locale changes compare against it.
    std::string locale;
};

}  // namespace nova
