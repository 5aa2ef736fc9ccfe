/*
 * Converts between UTF-8 bytes and code points. decode reads a lead byte to learn the sequence
 * length and first payload bits, folds in six bits from each continuation byte, and checks the
 * result; any failure emits U+FFFD for the lead byte alone and resumes at the next byte. encode
 * writes one to four bytes per code point, replacing values that have no encoding.
 */
#include "platform/text/Utf8.hpp"

namespace aster {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || !isContinuation(static_cast<unsigned char>(text[j]))) {
                ok = false;
                break;
            }
            // 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
            value = (value << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // A value below the minimum is an overlong form: 0xC0 0x80 yields 0, under 0x80.
        if (!ok || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            // Resume right after the lead byte: the bytes that followed may start a good sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(value);
        i = j;
    }
    return out;
}

std::string Utf8::encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before length selection, so surrogates and out-of-range values come out as the
        // three bytes of U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace aster
