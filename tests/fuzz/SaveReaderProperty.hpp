#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveReader.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/foundation/NxSaveWriter.hpp"

namespace nova::fuzz {

/// A resolver that knows one class and one enumeration, so that texts naming them reach the
/// instance and enumeration paths of the reader.
inline const NxSaveReader::Resolver& saveTextResolver() {
    static const auto thing = std::make_shared<const NxSaveValue::ClassType>(NxSaveValue::ClassType{"pkg.Thing", {}, {}});
    static const auto kind =
        std::make_shared<const NxSaveValue::EnumType>(NxSaveValue::EnumType{"pkg.Kind", {"One", "Two"}});
    static const NxSaveReader::Resolver resolver{
        [](const std::string& name) { return name == "pkg.Thing" ? thing : nullptr; },
        [](const std::string& name) { return name == "pkg.Kind" ? kind : nullptr; },
    };
    return resolver;
}

/// What must hold for any text given to the save reader: it fails with an NxError, or the value
/// it reads can be written, and that text reads back to a value written the same way. Any other
/// exception escapes to the caller. Returns what went wrong, or nothing.
inline std::optional<std::string> checkSaveText(const std::string& text) {
    NxSaveValue value;
    try {
        value = NxSaveReader::read(text, saveTextResolver());
    } catch (const NxError&) {
        return std::nullopt;
    }
    std::string written;
    try {
        written = NxSaveWriter::write(value);
    } catch (const NxError& error) {
        return std::string("a value that was read cannot be written: ") + error.what();
    }
    std::string rewritten;
    try {
        rewritten = NxSaveWriter::write(NxSaveReader::read(written, saveTextResolver()));
    } catch (const NxError& error) {
        return "the written text \"" + written + "\" cannot be read back: " + error.what();
    }
    if (rewritten != written) return "\"" + written + "\" reads back as \"" + rewritten + "\"";
    return std::nullopt;
}

}  // namespace nova::fuzz
