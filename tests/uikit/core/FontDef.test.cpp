/*
 * Tests FontDef, which carries a text format, a font file name and a BorderDef. The tests cover
 * construction defaults, style words that set bold and italic and rewrite the file's style letter,
 * the file-name helpers, and reading from XML through fromXML, BorderDef::fromXML and NxUI's
 * loaders. They also cover applying to and copying back from an NxText, cloning into separate
 * objects, and resolving font assets by id or by font name through FontFixer. The UIFixture
 * supplies the asset folder and library that lookups such as U::font search.
 */
#include "uikit/core/FontDef.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "UIFixture.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontFixer.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

using aster::TextFormatAlign;
using aster::XmlNode;

class FontDefTest : public test::UIFixture {
protected:
    void addFont(const std::string& id) {
        // Files are named after the current number of library entries, so each added font gets its
        // own file.
        const auto file = folder / (std::to_string(library->list().size()) + ".ttf");
        std::ofstream(file, std::ios::binary) << "font";
        // Registering the id as a FONT asset is what lets style lookups find a styled file such as
        // "verab.ttf".
        library->add(id, {aster::AssetType::FONT, file.string(), false});
    }
};

TEST_F(FontDefTest, ConstructsWithEmptyFormatAndPlainBorder) {
    FontDef def("vera");
    EXPECT_EQ(def.extension, ".ttf");
    EXPECT_EQ(def.file, "");
    ASSERT_TRUE(def.format);
    EXPECT_EQ(*def.format, aster::TextFormat());
    EXPECT_EQ(def.border->style, NxTextBorderStyle::NONE);
    EXPECT_EQ(def.border->size, 1);
    EXPECT_EQ(def.border->quality, 1);
    // A new definition has an empty format, so its size reads as 0.
    EXPECT_EQ(def._size, 0);
    // Passing nullopt for extension and file still gives the ".ttf" extension and an empty file.
    FontDef nulls("x", std::nullopt, std::nullopt);
    EXPECT_EQ(nulls.extension, ".ttf");
    EXPECT_EQ(nulls.file, "");
}

TEST_F(FontDefTest, StyleWordsSetBoldItalicAndTheFilesStyleLetter) {
    struct Case {
        const char* word;
        bool bold;
        bool italic;
        const char* file;
    };
    // Style words match without regard to case. A single recognised word sets bold ("b"), italic
    // ("i") or both ("z"). Unrecognised combinations such as "italic-bold" and "boldi" clear both
    // flags and drop the letter.
    const Case cases[] = {
        {"b", true, false, "x/fontb.ttf"},          {"Bold", true, false, "x/fontb.ttf"},
        {"i", false, true, "x/fonti.ttf"},          {"ITALIC", false, true, "x/fonti.ttf"},
        {"BoldItalic", true, true, "x/fontz.ttf"},  {"all", true, true, "x/fontz.ttf"},
        {"both", true, true, "x/fontz.ttf"},        {"ib", true, true, "x/fontz.ttf"},
        {"bold-italic", true, true, "x/fontz.ttf"}, {"italicbold", true, true, "x/fontz.ttf"},
        {"regular", false, false, "x/font.ttf"},    {"", false, false, "x/font.ttf"},
        {"italic-bold", false, false, "x/font.ttf"}, {"boldi", false, false, "x/font.ttf"},
    };
    for (const auto& c : cases) {
        // Each case starts from a file with the bold letter "b", so the expected file shows the
        // letter replaced; for example "i" turns "x/fontb.ttf" into "x/fonti.ttf".
        FontDef def("font", ".ttf", "x/fontb.ttf");
        def.setFontStyle(c.word);
        EXPECT_EQ(def.format->bold, c.bold) << c.word;
        EXPECT_EQ(def.format->italic, c.italic) << c.word;
        EXPECT_EQ(def.file, c.file) << c.word;
    }
    FontDef empty("x");
    empty.setFontStyle("bold");
    // With an empty file, setting bold yields just the letter "b", with no extension added.
    EXPECT_EQ(empty.file, "b");
}

TEST_F(FontDefTest, FileNameHelpers) {
    EXPECT_EQ(FontDef::getFontExtension("arial"), "");
    // Only the last extension is returned, while stripFontExtensions removes every trailing one in
    // turn.
    EXPECT_EQ(FontDef::getFontExtension("a.otf.ttf"), ".ttf");
    EXPECT_EQ(FontDef::getFontExtension("a.otf"), ".otf");
    EXPECT_EQ(FontDef::getFontExtension(std::nullopt), "");
    EXPECT_EQ(FontDef::stripFontExtensions("a.ttf"), "a");
    EXPECT_EQ(FontDef::stripFontExtensions("a.ttf.otf.ttf"), "a");
    EXPECT_EQ(FontDef::stripFontExtensions(std::nullopt), std::nullopt);
    // The style letter before the extension is returned in lower case, so "Z" gives "z"; a name
    // without one gives "".
    EXPECT_EQ(FontDef::getFontStyle("veraZ.ttf"), "z");
    EXPECT_EQ(FontDef::getFontStyle("verab.otf"), "b");
    EXPECT_EQ(FontDef::getFontStyle("vera.ttf"), "");
    EXPECT_EQ(FontDef::getFontStyle(""), "");
    EXPECT_EQ(FontDef::getFontStyle(std::nullopt), "");
}

TEST_F(FontDefTest, FromXmlReadsFaceStyleSizeColourAlignAndBorder) {
    addFont("assets/fonts/verab.ttf");
    // Font "vera" with style "bold" resolves to the registered "assets/fonts/verab.ttf", the same
    // result as U::font.
    const auto def = FontDef::fromXML(XmlNode::parse(R"(<text font="vera" style="bold"/>)"));
    EXPECT_EQ(def->name, "vera");
    EXPECT_EQ(def->file, U::font("vera", "bold"));
    EXPECT_EQ(def->file, "assets/fonts/verab.ttf");
    EXPECT_EQ(def->format->bold, true);
    EXPECT_EQ(def->format->italic, false);
    // When read from XML, a definition without a size gets 8, opaque white and left alignment.
    EXPECT_EQ(def->get_size(), 8);
    EXPECT_EQ(def->format->color, 0xFFFFFFFFu);
    EXPECT_EQ(def->format->align, TextFormatAlign::LEFT);
    EXPECT_EQ(def->border->style, NxTextBorderStyle::NONE);

    const auto centred = FontDef::fromXML(XmlNode::parse(R"(<text size="12" color="0x00ff00" align="CENTER"/>)"));
    EXPECT_EQ(centred->file, "");
    EXPECT_EQ(centred->get_size(), 12);
    // A six-digit colour gains a full alpha byte: 0x00ff00 becomes 0xFF00FF00.
    EXPECT_EQ(centred->format->color, 0xFF00FF00u);
    EXPECT_EQ(centred->format->align, TextFormatAlign::CENTER);
    // An align word that is not recognised falls back to LEFT.
    EXPECT_EQ(FontDef::fromXML(XmlNode::parse(R"(<text align="middle"/>)"))->format->align, TextFormatAlign::LEFT);
}

TEST_F(FontDefTest, FromXmlWithStyleWordsOnlyOneSideKnows) {
    // These words clear both flags, and the file resolves to the plain "vera.ttf"; "all" and
    // "both" set both flags and pick the "z" file.
    for (const char* word : {"italic-bold", "boldi", "ibold"}) {
        const auto def = FontDef::fromXML(XmlNode::parse(std::string(R"(<text font="vera" style=")") + word + "\"/>"));
        EXPECT_EQ(def->file, "assets/fonts/vera.ttf") << word;
        EXPECT_EQ(def->format->bold, false) << word;
        EXPECT_EQ(def->format->italic, false) << word;
    }
    for (const char* word : {"all", "both"}) {
        const auto def = FontDef::fromXML(XmlNode::parse(std::string(R"(<text font="vera" style=")") + word + "\"/>"));
        EXPECT_EQ(def->file, "assets/fonts/veraz.ttf") << word;
        EXPECT_TRUE(*def->format->bold && *def->format->italic) << word;
    }
}

TEST_F(FontDefTest, FromXmlTakesTheDefaultForABadColour) {
    // A colour that cannot be parsed gives the default opaque white.
    EXPECT_EQ(FontDef::fromXML(XmlNode::parse(R"(<text color="greenish"/>)"))->format->color, 0xFFFFFFFFu);
}

TEST_F(FontDefTest, BordersFollowPrecedenceAndCaseRules) {
    struct Case {
        const char* element;
        NxTextBorderStyle style;
        uint32_t color;
        double quality;
    };
    // The border word is case-sensitive and takes precedence over the colour attributes; "Outline"
    // gives NONE. Among the colour attributes, "none" and "false" turn an attribute off, but
    // "NONE" does not, so outline_fast="NONE" still selects OUTLINE_FAST. With several set,
    // outline wins over outline_fast. Every case keeps size 1, and quality stays 0 unless
    // border_quality is given.
    const Case cases[] = {
        {R"(<t border="outline" border_color="0xff000000"/>)", NxTextBorderStyle::OUTLINE, 0xFF000000, 0},
        {R"(<t border="Outline" border_color="0xff000000"/>)", NxTextBorderStyle::NONE, 0xFF000000, 0},
        {R"(<t border="shadow" shadow="0x00ff00"/>)", NxTextBorderStyle::SHADOW, 0, 0},
        {R"(<t border="outline_fast" border_quality="0.5"/>)", NxTextBorderStyle::OUTLINE_FAST, 0, 0.5},
        {R"(<t border="none" outline="0xffffff"/>)", NxTextBorderStyle::NONE, 0, 0},
        {R"(<t shadow="0x000000"/>)", NxTextBorderStyle::SHADOW, 0xFF000000, 0},
        {R"(<t shadow="none" outline="FALSE"/>)", NxTextBorderStyle::NONE, 0, 0},
        {R"(<t outline_fast="NONE"/>)", NxTextBorderStyle::OUTLINE_FAST, 0, 0},
        {R"(<t shadow="false" outline="0x0000FF" outline_fast="0xff0000"/>)", NxTextBorderStyle::OUTLINE, 0xFF0000FF,
         0},
        {R"(<t outline="bogus"/>)", NxTextBorderStyle::OUTLINE, 0, 0},
    };
    for (const auto& c : cases) {
        const auto border = BorderDef::fromXML(XmlNode::parse(c.element));
        EXPECT_EQ(border->style, c.style) << c.element;
        EXPECT_EQ(border->color, c.color) << c.element;
        EXPECT_EQ(border->size, 1) << c.element;
        EXPECT_EQ(border->quality, c.quality) << c.element;
    }
}

TEST_F(FontDefTest, TheLayoutsBorderSizeIsAnExpressionRoundedDown) {
    const auto ui = own(NxUI::create());
    // Sizes are expressions: a percentage is no mistake, although the definitions read them first.
    test::TraceRecorder traces;
    struct Case {
        const char* element;
        double size;
    };
    // Border sizes are evaluated as expressions and rounded down unless round="ceil": 2.9 gives 2
    // or 3, and -1.5 floors to -2. Percentages resolve against one base here: 1% gives 6 and, for
    // the font size below, 5% gives 30.
    const Case cases[] = {
        {R"(<t border="outline"/>)", 1},
        {R"(<t border="outline" border_size="2.9"/>)", 2},
        {R"(<t border="outline" border_size="2.9" round="ceil"/>)", 3},
        {R"(<t border="outline" border_size="1%"/>)", 6},
        {R"(<t border="outline" border_size="-1.5"/>)", -2},
    };
    for (const auto& c : cases) EXPECT_EQ(ui->_loadBorder(XmlNode::parse(c.element))->size, c.size) << c.element;
    EXPECT_EQ(ui->_loadFontDef(XmlNode::parse(R"(<t size="5%"/>)"))->get_size(), 30);
    // A style without a font name yields no face, while "vera" with "i" yields the italic file.
    EXPECT_EQ(ui->_loadFontFace(XmlNode::parse(R"(<t style="bold"/>)")), std::nullopt);
    EXPECT_EQ(ui->_loadFontFace(XmlNode::parse(R"(<t font="vera" style="i"/>)")), "assets/fonts/verai.ttf");
    EXPECT_EQ(traces.lines, std::vector<std::string>{});
}

TEST_F(FontDefTest, AppliesToATextSpriteAndCopiesBackFromIt) {
    const auto text = own(NxText::create(0, 0, 100, std::string("abc"), 20));
    FontDef sizeless("none");
    // The sizeless definition leaves the text reporting size 0 after it is applied.
    sizeless.applyNx(text);
    EXPECT_EQ(text->get_size(), 0);

    FontDef def("x");
    def.format->size = 14;
    def.format->color = 0xFF00FF00;
    def.format->align = TextFormatAlign::RIGHT;
    def.format->leading = 3;
    def.border = std::make_shared<BorderDef>(NxTextBorderStyle::SHADOW, 0xFF112233u, 2, 0.5);
    def.applyNx(text);
    // The border is applied by its own call, after the format.
    def.border->apply(text);
    EXPECT_EQ(text->get_size(), 14);
    EXPECT_EQ(text->textField->get_defaultTextFormat().leading, 3);
    EXPECT_EQ(text->borderStyle, NxTextBorderStyle::SHADOW);

    // Copying back reads the size and all four border values from the text sprite.
    const auto copy = FontDef::copyFromNxText(*text);
    EXPECT_EQ(copy->get_size(), 14);
    EXPECT_EQ(copy->border->style, NxTextBorderStyle::SHADOW);
    EXPECT_EQ(copy->border->color, 0xFF112233u);
    EXPECT_EQ(copy->border->size, 2);
    EXPECT_EQ(copy->border->quality, 0.5);
}

TEST_F(FontDefTest, CloneCopiesFormatAndBorderIntoOwnObjects) {
    FontDef def("vera", ".ttf", "assets/fonts/vera.ttf");
    def.format->size = 12;
    def.format->letterSpacing = 2;
    def.border->style = NxTextBorderStyle::SHADOW;
    const auto copy = def.clone();
    EXPECT_EQ(copy->get_size(), 12);
    EXPECT_EQ(*copy->format, *def.format);
    // The clone holds its own format and border objects, so changing the copy's size leaves the
    // original at 12.
    EXPECT_NE(copy->format, def.format);
    EXPECT_NE(copy->border, def.border);
    EXPECT_EQ(copy->border->style, NxTextBorderStyle::SHADOW);
    copy->format->size = 3;
    EXPECT_EQ(def.get_size(), 12);
}

TEST_F(FontDefTest, FromStrFindsFontAssetsAndTheirStyle) {
    addFont("assets/fonts/verab.ttf");
    FontDef def("");
    // A registered id is found as a font asset: the file gets ".ttf", the name is the whole
    // string, and the trailing "b" sets bold.
    def.fromStr("assets/fonts/verab");
    EXPECT_EQ(def.file, "assets/fonts/verab.ttf");
    EXPECT_EQ(def.name, "assets/fonts/verab");
    EXPECT_TRUE(*def.format->bold);
    EXPECT_FALSE(*def.format->italic);

    FontDef missing("keep", ".ttf", "keep.ttf");
    // An unknown name leaves the name unchanged, but its trailing "i" still sets italic and
    // rewrites "keep.ttf" to "keepi.ttf".
    missing.fromStr("nothingi");
    EXPECT_EQ(missing.name, "keep");
    EXPECT_EQ(missing.file, "keepi.ttf");
    EXPECT_TRUE(*missing.format->italic);
}

TEST_F(FontDefTest, FontFixerFindsAFileByTheFontsOwnName) {
    const auto manifest = folder / "fonts.json";
    // The manifest declares the font's own name, "Marker Sans", which FontFixer later matches.
    std::ofstream(manifest) << R"({ "assets": [ { "id": "assets/fonts/mark.ttf", "path": "mark.ttf", "type": "FONT", "fontName": "Marker Sans" } ] })";
    std::ofstream(folder / "mark.ttf", std::ios::binary) << "font";
    aster::Assets::registerLibrary("fonts", manifest.string());
    // The library is not the default one; ids of other libraries carry its name.
    const std::string id = "fonts:assets/fonts/mark.ttf";
    ASSERT_TRUE(aster::Assets::exists(id, aster::AssetType::FONT));
    EXPECT_EQ(FontFixer::add(id), id);
    // A bare font name maps to the registered id, while a name ending in ".ttf" is returned
    // unchanged.
    EXPECT_EQ(FontFixer::fix("Marker Sans"), id);
    EXPECT_EQ(FontFixer::fix("Marker Sans.ttf"), "Marker Sans.ttf");
    EXPECT_EQ(FontFixer::add("other.ttf", "Marker Sans"), id);
    // add returns the id registered under the given font name, and returns its argument when no
    // asset matches.
    EXPECT_EQ(FontFixer::add("missing.ttf"), "missing.ttf");
}

}  // namespace
}  // namespace nova
