#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace nova {

class NxSaveObject;
class NxSaveReader;
class NxSaveWriter;

/// One value of a save slot's data object. Scalars are held by value; containers, instances and
/// enumeration values are shared by reference, so a container put into two places is one
/// container, as the data object of a slot is shared by every slot bound to it.
class NxSaveValue {
public:
    enum class Kind {
        Null,
        Bool,
        Int,
        Float,
        String,
        Object,      ///< anonymous object with named fields in order
        List,
        StringMap,
        IntMap,
        ObjectMap,   ///< map keyed by values of any kind
        LinkedList,
        Date,        ///< milliseconds since the start of 1970, UTC
        Bytes,
        Instance,    ///< instance of a named class
        Class,       ///< a class itself
        Enum,        ///< an enumeration itself
        EnumValue,
        Function,    ///< present only so that writing it fails
    };

    using List = std::vector<NxSaveValue>;
    using StringMap = std::map<std::string, NxSaveValue>;
    using IntMap = std::map<int32_t, NxSaveValue>;
    using ObjectMap = std::vector<std::pair<NxSaveValue, NxSaveValue>>;
    using Bytes = std::vector<uint8_t>;
    struct Instance;

    /// A class as the reader's resolver knows it. `encode` and `decode`, when both are set, make
    /// its instances write and read their own content between the class name and the end mark.
    struct ClassType {
        std::string name;
        std::function<void(NxSaveWriter&, const Instance&)> encode;
        std::function<void(NxSaveReader&, Instance&)> decode;
    };
    /// An enumeration: its full name and its constructor names by index.
    struct EnumType {
        std::string name;
        std::vector<std::string> constructors;
    };
    struct Instance {
        std::shared_ptr<const ClassType> type;
        std::shared_ptr<NxSaveObject> fields;
    };
    struct EnumValue {
        std::shared_ptr<const EnumType> type;
        std::string constructor;
        std::vector<NxSaveValue> arguments;
    };

    /// Containers nest at most this deep, so a hostile save text cannot exhaust the stack and
    /// nothing is written that could not be read back.
    static constexpr int kMaxDepth = 1000;

    NxSaveValue() = default;
    NxSaveValue(std::nullptr_t) {}
    NxSaveValue(bool value);
    NxSaveValue(int32_t value);
    /// A whole number from -1 to 255 is held as an integer, as the data object holds it.
    NxSaveValue(double value);
    NxSaveValue(std::string value);
    NxSaveValue(const char* value);
    NxSaveValue(std::shared_ptr<NxSaveObject> object);

    [[nodiscard]] static NxSaveValue object();
    [[nodiscard]] static NxSaveValue list(List elements = {});
    [[nodiscard]] static NxSaveValue linkedList(List elements = {});
    [[nodiscard]] static NxSaveValue stringMap(StringMap entries = {});
    [[nodiscard]] static NxSaveValue intMap(IntMap entries = {});
    [[nodiscard]] static NxSaveValue objectMap(ObjectMap entries = {});
    [[nodiscard]] static NxSaveValue date(double milliseconds);
    [[nodiscard]] static NxSaveValue bytes(Bytes data);
    [[nodiscard]] static NxSaveValue instance(std::shared_ptr<const ClassType> type,
                                              std::shared_ptr<NxSaveObject> fields = nullptr);
    [[nodiscard]] static NxSaveValue classType(std::shared_ptr<const ClassType> type);
    [[nodiscard]] static NxSaveValue enumType(std::shared_ptr<const EnumType> type);
    [[nodiscard]] static NxSaveValue enumValue(std::shared_ptr<const EnumType> type, std::string constructor,
                                               List arguments = {});
    [[nodiscard]] static NxSaveValue function(std::function<void()> body);

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] bool isNull() const { return _kind == Kind::Null; }

    /// Typed reads: the fallback when the value is of another kind. `asFloat` also reads integers.
    [[nodiscard]] bool asBool(bool fallback = false) const;
    [[nodiscard]] int32_t asInt(int32_t fallback = 0) const;
    [[nodiscard]] double asFloat(double fallback = 0) const;
    [[nodiscard]] std::string asString(const std::string& fallback = "") const;
    /// Milliseconds of a date.
    [[nodiscard]] double asDate(double fallback = 0) const;

    /// The shared container, or an empty reference when the value is of another kind.
    /// `asList` serves both lists and linked lists.
    [[nodiscard]] std::shared_ptr<NxSaveObject> asObject() const;
    [[nodiscard]] std::shared_ptr<List> asList() const;
    [[nodiscard]] std::shared_ptr<StringMap> asStringMap() const;
    [[nodiscard]] std::shared_ptr<IntMap> asIntMap() const;
    [[nodiscard]] std::shared_ptr<ObjectMap> asObjectMap() const;
    [[nodiscard]] std::shared_ptr<Bytes> asBytes() const;
    [[nodiscard]] std::shared_ptr<Instance> asInstance() const;
    [[nodiscard]] std::shared_ptr<const ClassType> asClass() const;
    [[nodiscard]] std::shared_ptr<const EnumType> asEnum() const;
    [[nodiscard]] std::shared_ptr<EnumValue> asEnumValue() const;

    /// Scalars compare by value, everything held by reference by identity.
    [[nodiscard]] bool same(const NxSaveValue& other) const;

    /// The address of the shared container, or null for scalars; identifies a container.
    [[nodiscard]] const void* identity() const;

private:
    using Storage = std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<NxSaveObject>,
                                 std::shared_ptr<List>, std::shared_ptr<StringMap>, std::shared_ptr<IntMap>,
                                 std::shared_ptr<ObjectMap>, std::shared_ptr<Bytes>, std::shared_ptr<Instance>,
                                 std::shared_ptr<const ClassType>, std::shared_ptr<const EnumType>,
                                 std::shared_ptr<EnumValue>, std::shared_ptr<std::function<void()>>>;

    NxSaveValue(Kind kind, Storage storage) : _kind(kind), _storage(std::move(storage)) {}

    Kind _kind = Kind::Null;
    Storage _storage;
};

}  // namespace nova
