#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/TextFormat.hpp"
#include "platform/xml/XmlNode.hpp"
#include "uikit/core/BorderDef.hpp"

namespace aster {
class TextField;
}

namespace nova {

class NxText;

/// How a piece of text looks: the font file, a platform text format and a border. A file name
/// may end, before its extension, in a style letter: "b" bold, "i" italic, "z" both.
class FontDef {
public:
    explicit FontDef(std::string name, std::optional<std::string> extension = ".ttf",
                     std::optional<std::string> file = "", std::shared_ptr<aster::TextFormat> format = nullptr,
                     std::shared_ptr<BorderDef> border = nullptr);

    /// The format's size, truncated (0 when unset).
    int32_t get_size();
    int32_t set_size(int32_t value);

    /// The format over the field's whole text; the sprite through `applyNx`.
    void apply(const std::shared_ptr<aster::TextField>& textField, const std::shared_ptr<NxText>& nxText) const;
    std::shared_ptr<NxText> applyNx(const std::shared_ptr<NxText>& nxText) const;
    [[nodiscard]] std::shared_ptr<FontDef> clone();
    /// `file`, `name`, bold and italic from a font file or font name; a name without a font
    /// asset changes only bold and italic.
    void fromStr(const std::string& str, int32_t recursion = 0);
    /// Bold and italic from a style word (lower-cased), then `fixFontName`.
    void setFontStyle(const std::string& style);
    /// "b", "i", "z" or empty.
    [[nodiscard]] static std::string getFontStyle(const std::optional<std::string>& str);
    [[nodiscard]] static std::string getFontExtension(const std::optional<std::string>& str);
    [[nodiscard]] static std::optional<std::string> stripFontExtensions(const std::optional<std::string>& str);
    /// The style letter of `file` made to match bold and italic.
    void fixFontName();

    [[nodiscard]] static std::shared_ptr<FontDef> fromXML(const aster::XmlNode& data);
    /// The element's "style" as written; a word that names no style (b, i, z and their long
    /// forms) is logged as a bad value.
    [[nodiscard]] static std::string styleFromXML(const aster::XmlNode& data);
    [[nodiscard]] static std::shared_ptr<FontDef> copyFromTextField(const aster::TextField& field);
    [[nodiscard]] static std::shared_ptr<FontDef> copyFromNxText(const NxText& text);

    /// Searches stop at the first match, so ".ttf" wins.
    static std::vector<std::string> EXTENSIONS;

    std::string name;
    std::string extension;
    std::string file;
    std::shared_ptr<aster::TextFormat> format;
    std::shared_ptr<BorderDef> border;
    int32_t _size = 0;
};

}  // namespace nova
