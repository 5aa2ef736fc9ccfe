/*
 * Parses a tagged text form into NxSaveValue trees in a single forward pass. readValue reads one
 * tag character and dispatches on it; containers recurse back into readValue for their children,
 * and class and enum names come from the resolver's callbacks. Each object, list, map, instance,
 * date, byte block and enum value gets a slot in _cache in the order it opens, which is what "r"
 * indexes. A slot stays open until its value is complete, so no value can refer to itself. Strings
 * have their own table, read by "R". Nesting depth and the total of empty list elements are
 * capped, and any malformed input throws NxError and abandons the whole read.
 */
#include "engine/foundation/NxSaveReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveObject.hpp"

namespace nova {

namespace {

// Runs of empty list elements are the one form whose size does not follow from the text's length.
constexpr std::size_t kMaxEmptyElements = std::size_t{1} << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Besides digits, signs, '.' and exponent letters this set includes ',' and '/'. readFloat
// consumes all of them, even when the parsed number stops earlier.
bool isFloatChar(char c) {
    return isDigit(c) || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == 'e' || c == 'E';
}

// A character that is not hex yields 0, so "%zz" decodes to a zero byte and raises no error.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Maps A–Z to 0–25, a–z to 26–51, digits to 52–61, '%' to 62 and ':' to 63; anything else gives
// -1, which readBytes rejects.
int byteDigit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '%') return 62;
    if (c == ':') return 63;
    return -1;
}

// Formats with 15 significant digits in general notation, so 0.1 shows as "0.1".
std::string floatText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// The text a raised value or an unknown name shows in a message.
std::string describe(const NxSaveValue& value) {
    using Kind = NxSaveValue::Kind;
    // Only scalars, names and enum constructors have readable text; objects, lists, maps, dates,
    // bytes and instances all show as "[object]".
    switch (value.kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return value.asBool() ? "true" : "false";
        case Kind::Int: return std::to_string(value.asInt());
        case Kind::Float: return floatText(value.asFloat());
        case Kind::String: return value.asString();
        case Kind::Class: return value.asClass()->name;
        case Kind::Enum: return value.asEnum()->name;
        case Kind::EnumValue: return value.asEnumValue()->constructor;
        default: return "[object]";
    }
}

// Counts one nesting level for its lifetime and gives it back in the destructor, also when an
// exception unwinds through it. Passing NxSaveValue::kMaxDepth throws at the container's tag
// position.
class DepthGuard {
public:
    DepthGuard(int& depth, std::size_t position) : _depth(depth) {
        if (++_depth > NxSaveValue::kMaxDepth) {
            // The count is restored before throwing because the destructor never runs when the
            // constructor throws.
            --_depth;
            throw NxError("Nesting too deep at position " + std::to_string(position));
        }
    }
    ~DepthGuard() { --_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& _depth;
};

}  // namespace

NxSaveReader::NxSaveReader(std::string text, Resolver resolver)
    : _text(std::move(text)), _resolver(std::move(resolver)) {}

// Reads exactly one value from a fresh reader. Any text after that value is not examined.
NxSaveValue NxSaveReader::read(const std::string& text, const Resolver& resolver) {
    NxSaveReader reader(text, resolver);
    return reader.readValue();
}

// Reads an optional '-' and then digits; with no digits at all the result is 0. The reader stays
// on the first character that is not a digit.
int32_t NxSaveReader::readInt() {
    bool negative = false;
    if (at('-')) {
        negative = true;
        ++_position;
    }
    // 32-bit wrapping arithmetic, done unsigned so an overlong number is not undefined.
    uint32_t value = 0;
    while (_position < _text.size() && isDigit(_text[_position])) {
        value = value * 10u + static_cast<uint32_t>(_text[_position] - '0');
        ++_position;
    }
    // For example, "4294967297" wraps to 1, and "-5" gives 0u - 5 = 4294967291, which converts to
    // -5.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double NxSaveReader::readFloat() {
    const std::size_t from = _position;
    while (_position < _text.size() && isFloatChar(_text[_position])) ++_position;
    const char* begin = _text.data() + from;
    const char* end = _text.data() + _position;
    // std::from_chars takes no leading '+', so it is skipped here.
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    auto result = std::from_chars(begin, end, value);
    // Text that holds no number at all becomes NaN instead of an error.
    if (result.ptr == begin) return std::numeric_limits<double>::quiet_NaN();
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow gives an infinity and underflow zero, with the sign of the text.
        const std::string number(begin, result.ptr);
        // std::from_chars leaves value untouched when the result is out of range, so std::strtod
        // reparses the same prefix to get infinity or zero.
        return std::strtod(number.c_str(), nullptr);
    }
    return value;
}

// Decodes count raw characters starting at from: '+' becomes a space and "%XY" becomes one byte.
// For example "a%20b" gives "a b".
std::string NxSaveReader::decodeText(std::size_t from, std::size_t count) const {
    std::string out;
    out.reserve(count);
    const std::size_t end = from + count;
    for (std::size_t i = from; i < end; ++i) {
        const char c = _text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < end) {
            out.push_back(static_cast<char>(hexValue(_text[i + 1]) * 16 + hexValue(_text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Adds a slot that starts open; the caller closes it once the value is complete, and until then
// "r" refuses it.
std::size_t NxSaveReader::remember(const NxSaveValue& value) {
    _cache.push_back(value);
    _open.push_back(true);
    return _cache.size() - 1;
}

// Reads key/value pairs up to the closing 'g'. Keys must read as strings, and a repeated key
// overwrites the earlier value at its original place.
void NxSaveReader::readFields(NxSaveObject& object) {
    while (true) {
        if (_position >= _text.size()) throw NxError("Invalid object");
        if (at('g')) {
            ++_position;
            return;
        }
        const NxSaveValue key = readValue();
        if (key.kind() != NxSaveValue::Kind::String) throw NxError("Invalid object key");
        object.set(key.asString(), readValue());
    }
}

// Four digits followed by '-' choose the local text form. Anything else is taken as a number, so
// "v" with a plain number is used as is.
NxSaveValue NxSaveReader::readDate() {
    const std::size_t p = _position;
    const bool localForm = p + 5 <= _text.size() && isDigit(_text[p]) && isDigit(_text[p + 1]) &&
                           isDigit(_text[p + 2]) && isDigit(_text[p + 3]) && _text[p + 4] == '-';
    if (!localForm) return NxSaveValue::date(readFloat());

    // "YYYY-MM-DD HH:MM:SS" in local time.
    static constexpr char kLayout[] = "dddd-dd-dd dd:dd:dd";
    // Every one of the 19 characters must fit the layout: 'd' places must be digits and the others
    // must match exactly.
    if (p + 19 > _text.size()) throw NxError("Invalid date at position " + std::to_string(p));
    for (std::size_t i = 0; i < 19; ++i) {
        const char c = _text[p + i];
        if (kLayout[i] == 'd' ? !isDigit(c) : c != kLayout[i]) {
            throw NxError("Invalid date at position " + std::to_string(p));
        }
    }
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value * 10 + (_text[p + from + i] - '0');
        return value;
    };
    std::tm local{};
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(5, 2) - 1;
    local.tm_mday = number(8, 2);
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    // tm_isdst = -1 leaves it to mktime to decide whether daylight saving applies at that moment.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // mktime returns -1 when the time cannot be represented, and that is reported as an invalid
    // date.
    if (seconds == static_cast<std::time_t>(-1)) throw NxError("Invalid date at position " + std::to_string(p));
    _position = p + 19;
    // Seconds since the epoch become milliseconds.
    return NxSaveValue::date(static_cast<double>(seconds) * 1000.0);
}

// Reads "count:" and then count characters, six bits each, turning every full eight bits into one
// byte. For example "TQ" is 19 and 16, which gives 12 bits; the top 8 form byte 77 and the 4
// remaining bits are dropped.
NxSaveValue NxSaveReader::readBytes() {
    const int32_t count = readInt();
    // at(':') is checked first, so _position is inside the text and the subtraction cannot wrap.
    // The length is then checked against the characters that remain.
    if (!at(':') || count < 0 || _text.size() - _position - 1 < static_cast<std::size_t>(count)) {
        throw NxError("Invalid bytes length");
    }
    ++_position;
    const std::size_t from = _position;
    const auto length = static_cast<std::size_t>(count);
    NxSaveValue::Bytes bytes;
    // About three bytes come from every four characters, so one reserve is enough.
    bytes.reserve(length * 3 / 4 + 1);
    uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int digit = byteDigit(_text[from + i]);
        if (digit < 0) throw NxError("Invalid bytes at position " + std::to_string(from + i));
        // Older bits shift out of the 32-bit accumulator, which is harmless because at most 12 low
        // bits are still waiting.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    _position = from + length;
    return NxSaveValue::bytes(std::move(bytes));
}

// The name is read as a full value. A non-string name, or a missing or refusing resolver, throws
// "Class not found".
std::shared_ptr<const NxSaveValue::ClassType> NxSaveReader::lookUpClass() {
    const NxSaveValue name = readValue();
    std::shared_ptr<const NxSaveValue::ClassType> type;
    if (name.kind() == NxSaveValue::Kind::String && _resolver.resolveClass) type = _resolver.resolveClass(name.asString());
    if (!type) throw NxError("Class not found " + describe(name));
    return type;
}

std::shared_ptr<const NxSaveValue::EnumType> NxSaveReader::lookUpEnum() {
    const NxSaveValue name = readValue();
    std::shared_ptr<const NxSaveValue::EnumType> type;
    if (name.kind() == NxSaveValue::Kind::String && _resolver.resolveEnum) type = _resolver.resolveEnum(name.asString());
    if (!type) throw NxError("Enum not found " + describe(name));
    return type;
}

// Expects ':' and an argument count; a negative count reads no arguments. The value is remembered
// only after its arguments, so they cannot refer to it, and its slot is closed at once.
NxSaveValue NxSaveReader::readEnumArguments(const std::shared_ptr<const NxSaveValue::EnumType>& type,
                                            std::string constructor) {
    if (!at(':')) throw NxError("Invalid enum format");
    ++_position;
    const int32_t count = readInt();
    NxSaveValue::List arguments;
    for (int32_t i = 0; i < count; ++i) arguments.push_back(readValue());
    NxSaveValue value = NxSaveValue::enumValue(type, std::move(constructor), std::move(arguments));
    remember(value);
    _open.back() = false;
    return value;
}

// Dispatches on one tag character. Scalars come back directly, while containers and instances
// register in _cache before their children so that numbering follows the order of opening.
NxSaveValue NxSaveReader::readValue() {
    if (_position >= _text.size()) {
        throw NxError("Invalid char (end of text) at position " + std::to_string(_position));
    }
    const std::size_t tagPosition = _position;
    const char tag = _text[_position++];
    switch (tag) {
        case 'n': return {};
        case 't': return true;
        case 'f': return false;
        case 'z': return int32_t{0};
        case 'i': return readInt();
        case 'd': return readFloat();
        case 'k': return std::numeric_limits<double>::quiet_NaN();
        case 'm': return -std::numeric_limits<double>::infinity();
        case 'p': return std::numeric_limits<double>::infinity();
        case 'y': {
            const int32_t length = readInt();
            // The length counts encoded characters, so "y5:a%20b" yields the three bytes "a b".
            if (!at(':') || length < 0 || _text.size() - _position - 1 < static_cast<std::size_t>(length)) {
                throw NxError("Invalid string length");
            }
            ++_position;
            std::string text = decodeText(_position, static_cast<std::size_t>(length));
            _position += static_cast<std::size_t>(length);
            // Every "y" string gets the next index in the string table, which is how "R" refers
            // back to it. A string read through "R" does not get a new index.
            _strings.push_back(text);
            return text;
        }
        case 'R': {
            const int32_t index = readInt();
            if (index < 0 || static_cast<std::size_t>(index) >= _strings.size()) {
                throw NxError("Invalid string reference");
            }
            return _strings[static_cast<std::size_t>(index)];
        }
        case 'r': {
            const int32_t index = readInt();
            // An open slot belongs to a value still being read, such as an enclosing list, so
            // references to it are refused.
            if (index < 0 || static_cast<std::size_t>(index) >= _cache.size() || _open[static_cast<std::size_t>(index)]) {
                throw NxError("Invalid reference");
            }
            return _cache[static_cast<std::size_t>(index)];
        }
        case 'o': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue object = NxSaveValue::object();
            const std::size_t slot = remember(object);
            readFields(*object.asObject());
            _open[slot] = false;
            return object;
        }
        case 'a': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue list = NxSaveValue::list();
            const std::size_t slot = remember(list);
            auto& elements = *list.asList();
            while (true) {
                if (at('h')) {
                    ++_position;
                    break;
                }
                if (at('u')) {
                    ++_position;
                    const int32_t run = readInt();
                    // "u" followed by a count appends that many default values, the same value "n"
                    // gives. Zero or a negative count adds nothing.
                    if (run > 0) {
                        _emptyElements += static_cast<std::size_t>(run);
                        // The total counts runs from every list in the whole read, not only this
                        // one.
                        if (_emptyElements > kMaxEmptyElements) {
                            throw NxError("Too many empty list elements at position " + std::to_string(_position));
                        }
                        elements.resize(elements.size() + static_cast<std::size_t>(run));
                    }
                    continue;
                }
                elements.push_back(readValue());
            }
            _open[slot] = false;
            return list;
        }
        case 'l': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue list = NxSaveValue::linkedList();
            const std::size_t slot = remember(list);
            auto& elements = *list.asList();
            while (!at('h')) elements.push_back(readValue());
            ++_position;
            _open[slot] = false;
            return list;
        }
        case 'b': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue map = NxSaveValue::stringMap();
            const std::size_t slot = remember(map);
            auto& entries = *map.asStringMap();
            while (!at('h')) {
                const NxSaveValue key = readValue();
                if (key.kind() != NxSaveValue::Kind::String) throw NxError("Invalid map key");
                entries[key.asString()] = readValue();
            }
            ++_position;
            _open[slot] = false;
            return map;
        }
        case 'M': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue map = NxSaveValue::objectMap();
            const std::size_t slot = remember(map);
            auto& entries = *map.asObjectMap();
            while (!at('h')) {
                NxSaveValue key = readValue();
                NxSaveValue entry = readValue();
                // Keys are matched with same(), and the search is linear per entry. A repeated key
                // replaces the entry's value and keeps its first position.
                auto existing = std::find_if(entries.begin(), entries.end(),
                                             [&](const auto& pair) { return pair.first.same(key); });
                if (existing != entries.end()) {
                    existing->second = std::move(entry);
                } else {
                    entries.emplace_back(std::move(key), std::move(entry));
                }
            }
            ++_position;
            _open[slot] = false;
            return map;
        }
        case 'q': {
            DepthGuard guard(_depth, tagPosition);
            NxSaveValue map = NxSaveValue::intMap();
            const std::size_t slot = remember(map);
            auto& entries = *map.asIntMap();
            // Each entry is ':', then an int key, then a value; a repeated key overwrites. The
            // first character that is not ':' must be 'h'.
            while (at(':')) {
                ++_position;
                const int32_t key = readInt();
                entries[key] = readValue();
            }
            if (!at('h')) throw NxError("Invalid IntMap format");
            ++_position;
            _open[slot] = false;
            return map;
        }
        case 'v': {
            NxSaveValue date = readDate();
            remember(date);
            _open.back() = false;
            return date;
        }
        case 's': {
            NxSaveValue bytes = readBytes();
            remember(bytes);
            _open.back() = false;
            return bytes;
        }
        case 'c': {
            DepthGuard guard(_depth, tagPosition);
            auto type = lookUpClass();
            NxSaveValue instance = NxSaveValue::instance(type);
            const std::size_t slot = remember(instance);
            // The instance is remembered before its fields, so fields can refer to instances
            // opened earlier but not to this one.
            readFields(*instance.asInstance()->fields);
            _open[slot] = false;
            return instance;
        }
        case 'C': {
            DepthGuard guard(_depth, tagPosition);
            auto type = lookUpClass();
            NxSaveValue instance = NxSaveValue::instance(type);
            const std::size_t slot = remember(instance);
            // The class's decode callback reads the body through this reader and must leave it on
            // the closing 'g'.
            if (!type->decode) throw NxError("Invalid custom data");
            type->decode(*this, *instance.asInstance());
            if (!at('g')) throw NxError("Invalid custom data");
            ++_position;
            _open[slot] = false;
            return instance;
        }
        // Names are read as values, so these nest too ("AAAA...").
        case 'A': {
            DepthGuard guard(_depth, tagPosition);
            // Class and enum types get no cache slot, so "r" cannot refer to them.
            return NxSaveValue::classType(lookUpClass());
        }
        case 'B': {
            DepthGuard guard(_depth, tagPosition);
            return NxSaveValue::enumType(lookUpEnum());
        }
        case 'w': {
            DepthGuard guard(_depth, tagPosition);
            auto type = lookUpEnum();
            const NxSaveValue constructor = readValue();
            if (constructor.kind() != NxSaveValue::Kind::String) throw NxError("Invalid enum format");
            const std::string name = constructor.asString();
            // The constructor name must be one of the type's constructors, compared as exact text.
            if (std::find(type->constructors.begin(), type->constructors.end(), name) == type->constructors.end()) {
                throw NxError("Unknown enum constructor " + type->name + "." + name);
            }
            return readEnumArguments(type, name);
        }
        case 'j': {
            DepthGuard guard(_depth, tagPosition);
            auto type = lookUpEnum();
            // Steps over the one character between the enum name and the index without checking
            // what it is.
            if (_position < _text.size()) ++_position;
            const int32_t index = readInt();
            if (index < 0 || static_cast<std::size_t>(index) >= type->constructors.size()) {
                throw NxError("Unknown enum index " + type->name + "@" + std::to_string(index));
            }
            return readEnumArguments(type, type->constructors[static_cast<std::size_t>(index)]);
        }
        case 'x': {
            DepthGuard guard(_depth, tagPosition);
            // The raised value is read, and its text becomes the error message.
            throw NxError(describe(readValue()));
        }
        default: break;
    }
    // The default case and every unknown tag report the tag together with the position where it
    // was found.
    throw NxError("Invalid char " + std::string(1, tag) + " at position " + std::to_string(tagPosition));
}

}  // namespace nova
