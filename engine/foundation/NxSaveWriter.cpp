/*
 * Turns an NxSaveValue tree into one line of text in which every value starts with a one-character
 * tag. writeValue emits scalars, dates, bytes, types and strings directly. Containers go through
 * enter and leave, which keep the chain of open containers in _path to refuse cycles and nesting
 * past kMaxDepth. Strings pass through a table, so each distinct text is spelled out once and
 * later written as a back-reference, and lists fold runs of nulls into a count. One writer holds
 * that table and path, so custom encode callbacks must write through the writer they are given.
 */
#include "engine/foundation/NxSaveWriter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveObject.hpp"

namespace nova {

namespace {

// Sixty-four characters, one for each six-bit value that encodeBytes produces.
constexpr char kByteAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

// Letters, digits and !'()*-._ pass through unchanged. Every other byte, including each byte of a
// multi-byte character, becomes a percent escape.
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '\'' ||
           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.push_back(ch);
        } else {
            // Two uppercase hex digits of the byte follow: a space (0x20) becomes %20 and a colon
            // becomes %3A.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

// Packs each three bytes into 24 bits and emits four characters, high bits first. One leftover
// byte is shifted left by four to fill twelve bits (two characters), and two leftover bytes by two
// to fill eighteen (three characters), so no padding is written. For {0xFF} the group is 0xFF0,
// giving alphabet indices 63 and 48.
std::string encodeBytes(const NxSaveValue::Bytes& bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kByteAlphabet[(group >> shift) & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 4;
        out.push_back(kByteAlphabet[(group >> 6) & 0x3F]);
        out.push_back(kByteAlphabet[group & 0x3F]);
    } else if (rest == 2) {
        uint32_t group = (static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1]) << 2;
        out.push_back(kByteAlphabet[(group >> 12) & 0x3F]);
        out.push_back(kByteAlphabet[(group >> 6) & 0x3F]);
        out.push_back(kByteAlphabet[group & 0x3F]);
    }
    return out;
}

}  // namespace

// A fresh writer for each call, so string indices restart at zero for every saved text.
std::string NxSaveWriter::write(const NxSaveValue& value) {
    NxSaveWriter writer;
    writer.writeValue(value);
    return std::move(writer._output);
}

// A repeated text costs 'R' and its index. The first appearance is 'y', the encoded length, ':'
// and the encoded text. Writing "a b" twice gives y5:a%20b and then R0.
void NxSaveWriter::writeString(const std::string& text) {
    if (auto found = _strings.find(text); found != _strings.end()) {
        _output += 'R';
        _output += std::to_string(found->second);
        return;
    }
    // The index is recorded under the raw text, so it follows the order of first appearance
    // starting at 0.
    _strings.emplace(text, _nextString++);
    const std::string encoded = percentEncode(text);
    _output += 'y';
    _output += std::to_string(encoded.size());
    _output += ':';
    _output += encoded;
}

void NxSaveWriter::writeFloat(double value) {
    // "%.15g" without the locale's say in the decimal point.
    char buffer[64];
    // Up to fifteen significant digits, shortest form: 0.1 gives "0.1" and 1e20 gives "1e+20".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    _output.append(buffer, result.ptr);
}

// Only ancestors are in _path, so a container reached twice through siblings is written twice,
// while a container inside itself throws. At most kMaxDepth containers may be open: with 1000, the
// 1001st nested one throws.
void NxSaveWriter::enter(const void* container) {
    if (std::find(_path.begin(), _path.end(), container) != _path.end()) {
        throw NxError("Cannot serialize a value that contains itself");
    }
    if (_path.size() >= static_cast<std::size_t>(NxSaveValue::kMaxDepth)) {
        throw NxError("Cannot serialize values nested deeper than " + std::to_string(NxSaveValue::kMaxDepth));
    }
    _path.push_back(container);
}

// Must pair with each enter, or later siblings would be checked against a stale path.
void NxSaveWriter::leave() { _path.pop_back(); }

void NxSaveWriter::writeFields(const NxSaveObject& object) {
    for (const auto& [name, value] : object.fields()) {
        writeString(name);
        writeValue(value);
    }
}

// Nulls are counted rather than written, so a run collapses. [1, null, null, null, 2] becomes
// i1u3i2 between the a and h marks, while a single null stays n. Trailing nulls are flushed after
// the loop.
void NxSaveWriter::writeList(const NxSaveValue::List& list) {
    std::size_t pendingEmpty = 0;
    auto flushEmpty = [&] {
        if (pendingEmpty == 1) {
            _output += 'n';
        } else if (pendingEmpty > 1) {
            _output += 'u';
            _output += std::to_string(pendingEmpty);
        }
        pendingEmpty = 0;
    };
    for (const auto& element : list) {
        if (element.isNull()) {
            ++pendingEmpty;
            continue;
        }
        flushEmpty();
        writeValue(element);
    }
    flushEmpty();
}

void NxSaveWriter::writeValue(const NxSaveValue& value) {
    using Kind = NxSaveValue::Kind;
    switch (value.kind()) {
        case Kind::Null: _output += 'n'; return;
        case Kind::Bool: _output += value.asBool() ? 't' : 'f'; return;
        case Kind::Int: {
            const int32_t number = value.asInt();
            // Zero has its own tag. Any other integer is 'i' and its decimal digits, so -1 becomes
            // i-1.
            if (number == 0) {
                _output += 'z';
            } else {
                _output += 'i';
                _output += std::to_string(number);
            }
            return;
        }
        case Kind::Float: {
            const double number = value.asFloat();
            // NaN and the two infinities have their own tags (k, m, p), so 'd' is only ever
            // followed by a finite number.
            if (std::isnan(number)) {
                _output += 'k';
            } else if (std::isinf(number)) {
                _output += number < 0 ? 'm' : 'p';
            } else {
                _output += 'd';
                writeFloat(number);
            }
            return;
        }
        case Kind::String: writeString(value.asString()); return;
        case Kind::Date: {
            _output += 'v';
            // The float text of these ("nan", "inf") would read as stray values after the date.
            // An empty number reads as not-a-number; one past the float range as infinity.
            const double milliseconds = value.asDate();
            if (std::isinf(milliseconds)) {
                _output += milliseconds < 0 ? "-1e+9999" : "1e+9999";
            } else if (!std::isnan(milliseconds)) {
                writeFloat(milliseconds);
            }
            return;
        }
        // Length first, then characters, so a reader knows where the byte text ends. Four bytes
        // encode to six characters.
        case Kind::Bytes: {
            const std::string encoded = encodeBytes(*value.asBytes());
            _output += 's';
            _output += std::to_string(encoded.size());
            _output += ':';
            _output += encoded;
            return;
        }
        // Types are written by name, not nested, so they skip enter and can appear any number of
        // times without a cycle check.
        case Kind::Class:
            _output += 'A';
            writeString(value.asClass()->name);
            return;
        case Kind::Enum:
            _output += 'B';
            writeString(value.asEnum()->name);
            return;
        case Kind::Function: throw NxError("Cannot serialize function");
        default: break;
    }

    // Every kind reaching this point is held by reference, so identity is a real address for the
    // cycle check.
    enter(value.identity());
    switch (value.kind()) {
        case Kind::Object:
            _output += 'o';
            writeFields(*value.asObject());
            _output += 'g';
            break;
        case Kind::List:
            _output += 'a';
            writeList(*value.asList());
            _output += 'h';
            break;
        // Linked lists write every element, each null as its own n, with no run folding.
        case Kind::LinkedList:
            _output += 'l';
            for (const auto& element : *value.asList()) writeValue(element);
            _output += 'h';
            break;
        // std::map iterates in sorted key order, so the output does not depend on the order of
        // insertion.
        case Kind::StringMap:
            _output += 'b';
            for (const auto& [key, entry] : *value.asStringMap()) {
                writeString(key);
                writeValue(entry);
            }
            _output += 'h';
            break;
        case Kind::IntMap:
            _output += 'q';
            for (const auto& [key, entry] : *value.asIntMap()) {
                // Each integer key is written as ':' and its decimal digits, ahead of its value.
                _output += ':';
                _output += std::to_string(key);
                writeValue(entry);
            }
            _output += 'h';
            break;
        case Kind::ObjectMap:
            _output += 'M';
            for (const auto& [key, entry] : *value.asObjectMap()) {
                writeValue(key);
                writeValue(entry);
            }
            _output += 'h';
            break;
        // With an encode callback the class writes its own content after C and the name; otherwise
        // the named fields follow c. Both end with the same g mark as anonymous objects.
        case Kind::Instance: {
            const auto instance = value.asInstance();
            if (instance->type->encode) {
                _output += 'C';
                writeString(instance->type->name);
                instance->type->encode(*this, *instance);
            } else {
                _output += 'c';
                writeString(instance->type->name);
                writeFields(*instance->fields);
            }
            _output += 'g';
            break;
        }
        // No end mark is written: the argument count after ':' tells how many values follow.
        case Kind::EnumValue: {
            const auto enumValue = value.asEnumValue();
            _output += 'w';
            writeString(enumValue->type->name);
            writeString(enumValue->constructor);
            _output += ':';
            _output += std::to_string(enumValue->arguments.size());
            for (const auto& argument : enumValue->arguments) writeValue(argument);
            break;
        }
        default: break;
    }
    leave();
}

}  // namespace nova
