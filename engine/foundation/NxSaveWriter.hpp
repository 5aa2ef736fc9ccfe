#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/NxSaveValue.hpp"

namespace nova {

/// Writes a data object as one line of type-tagged text. Texts are percent-encoded and
/// written once; later appearances refer to the first by index. Repeated objects are written
/// again in full, never by reference.
class NxSaveWriter {
public:
    /// The whole encoding of `value`. Throws NxError ("Cannot serialize function", or a cycle
    /// or nesting too deep to read back) before any text is returned.
    [[nodiscard]] static std::string write(const NxSaveValue& value);

    /// Appends one value; for classes that encode their own instances.
    void writeValue(const NxSaveValue& value);
    /// Appends a text through the string table.
    void writeString(const std::string& text);

    [[nodiscard]] const std::string& output() const { return _output; }

private:
    void writeFloat(double value);
    void writeFields(const class NxSaveObject& object);
    void writeList(const NxSaveValue::List& list);
    void enter(const void* container);
    void leave();

    std::string _output;
    std::unordered_map<std::string, int32_t> _strings;
    int32_t _nextString = 0;
    std::vector<const void*> _path;
};

}  // namespace nova
