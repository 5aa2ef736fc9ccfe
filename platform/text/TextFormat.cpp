/*
 * Implements how two TextFormats combine: merge copies every attribute the other sets, and
 * intersect keeps only the attributes equal in both. Both walk the list in eachAttribute, which
 * pairs each field of one format with the same field of the other and hands the pair to a generic
 * lambda. A field added to the class must also be listed there, or neither operation will touch
 * it.
 */
#include "platform/text/TextFormat.hpp"

#include <utility>

namespace aster {

namespace {
template <class T>
void over(std::optional<T>& mine, const std::optional<T>& theirs) {
    // An attribute the other format leaves unset keeps this one's value.
    if (theirs) mine = theirs;
}

template <class T>
void common(std::optional<T>& mine, const std::optional<T>& theirs) {
    // Two unset values compare equal, and set versus unset differ; so size 12 against 14 becomes
    // unset, 12 against 12 stays, and a value set on only one side is dropped.
    if (mine != theirs) mine.reset();
}

template <class F>
void eachAttribute(TextFormat& a, const TextFormat& b, F&& f) {
    f(a.font, b.font);
    f(a.size, b.size);
    f(a.color, b.color);
    f(a.bold, b.bold);
    f(a.italic, b.italic);
    f(a.underline, b.underline);
    f(a.url, b.url);
    f(a.target, b.target);
    f(a.align, b.align);
    f(a.leftMargin, b.leftMargin);
    f(a.rightMargin, b.rightMargin);
    f(a.indent, b.indent);
    f(a.leading, b.leading);
    f(a.letterSpacing, b.letterSpacing);
    f(a.blockIndent, b.blockIndent);
    f(a.bullet, b.bullet);
    f(a.kerning, b.kerning);
    f(a.tabStops, b.tabStops);
}
}  // namespace

// letterSpacing, blockIndent, bullet, kerning and tabStops have no parameter and start unset.
TextFormat::TextFormat(std::optional<std::string> font, std::optional<double> size, std::optional<uint32_t> color,
                       std::optional<bool> bold, std::optional<bool> italic, std::optional<bool> underline,
                       std::optional<std::string> url, std::optional<std::string> target,
                       std::optional<TextFormatAlign> align, std::optional<double> leftMargin,
                       std::optional<double> rightMargin, std::optional<double> indent, std::optional<double> leading)
    : font(std::move(font)),
      size(size),
      color(color),
      bold(bold),
      italic(italic),
      underline(underline),
      url(std::move(url)),
      target(std::move(target)),
      align(align),
      leftMargin(leftMargin),
      rightMargin(rightMargin),
      indent(indent),
      leading(leading) {}

void TextFormat::merge(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& mine, const auto& theirs) { over(mine, theirs); });
}

void TextFormat::intersect(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& mine, const auto& theirs) { common(mine, theirs); });
}

}  // namespace aster
