#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/NxSaveValue.hpp"

namespace nova {

class NxSaveObject;

/// Rebuilds a value from the save text format. Reads one value from the start; text after it
/// is ignored. Every failure is an NxError with a plain message.
class NxSaveReader {
public:
    /// Class and enumeration lookups by full name; a missing function or an empty result means
    /// "not found".
    struct Resolver {
        std::function<std::shared_ptr<const NxSaveValue::ClassType>(const std::string&)> resolveClass;
        std::function<std::shared_ptr<const NxSaveValue::EnumType>(const std::string&)> resolveEnum;
    };

    explicit NxSaveReader(std::string text, Resolver resolver = {});

    [[nodiscard]] static NxSaveValue read(const std::string& text, const Resolver& resolver = {});

    /// Reads the value at the current position; for classes that decode their own instances.
    NxSaveValue readValue();

    [[nodiscard]] std::size_t position() const { return _position; }

private:
    int32_t readInt();
    double readFloat();
    std::string decodeText(std::size_t from, std::size_t count) const;
    bool at(char c) const { return _position < _text.size() && _text[_position] == c; }
    std::size_t remember(const NxSaveValue& value);
    void readFields(NxSaveObject& object);
    NxSaveValue readDate();
    NxSaveValue readBytes();
    NxSaveValue readEnumArguments(const std::shared_ptr<const NxSaveValue::EnumType>& type, std::string constructor);
    std::shared_ptr<const NxSaveValue::ClassType> lookUpClass();
    std::shared_ptr<const NxSaveValue::EnumType> lookUpEnum();

    std::string _text;
    std::size_t _position = 0;
    Resolver _resolver;
    std::vector<NxSaveValue> _cache;
    /// Parallel to `_cache`: true while a container is still being read, so a reference to it
    /// (which would make a container hold itself) is refused.
    std::vector<bool> _open;
    std::vector<std::string> _strings;
    int _depth = 0;
    std::size_t _emptyElements = 0;
};

}  // namespace nova
