/*
 * Builds and reads the tagged values of a save data object. Each value pairs a Kind with a
 * variant. Scalars and dates sit in the variant directly, while every container, instance, type,
 * enumeration value and function sits behind a shared_ptr, so copying a value shares the
 * container. Factory functions choose the Kind, and the typed readers give a fallback or an empty
 * pointer when the kind does not match. identity and same tell one shared container apart from an
 * equal copy.
 */
#include "engine/foundation/NxSaveValue.hpp"

#include <cmath>

#include "engine/foundation/NxSaveObject.hpp"

namespace nova {

namespace {

// Returns the stored pointer only when the variant holds exactly shared_ptr<T>. Any other
// alternative, scalars included, gives an empty pointer instead of throwing as std::get would.
template <class T, class Storage>
std::shared_ptr<T> held(const Storage& storage) {
    if (auto* pointer = std::get_if<std::shared_ptr<T>>(&storage)) return *pointer;
    return nullptr;
}

}  // namespace

NxSaveValue::NxSaveValue(bool value) : _kind(Kind::Bool), _storage(value) {}

NxSaveValue::NxSaveValue(int32_t value) : _kind(Kind::Int), _storage(value) {}

NxSaveValue::NxSaveValue(double value) {
    // Example: 3.0 becomes Int 3 and 255.0 becomes Int 255, while 256.0, 2.5 and -2.0 stay Float.
    // NaN fails every comparison and so stays Float.
    if (value >= -1 && value <= 255 && std::trunc(value) == value) {
        _kind = Kind::Int;
        _storage = static_cast<int32_t>(value);
    } else {
        _kind = Kind::Float;
        _storage = value;
    }
}

NxSaveValue::NxSaveValue(std::string value) : _kind(Kind::String), _storage(std::move(value)) {}

// A null pointer is first turned into an empty string so the delegated constructor has text to
// copy, then the value is reset to Null, so null text never becomes an empty String.
NxSaveValue::NxSaveValue(const char* value) : NxSaveValue(std::string(value ? value : "")) {
    if (!value) *this = NxSaveValue();
}

// An empty pointer keeps the default Null kind and monostate, so no Object value ever holds a null
// pointer.
NxSaveValue::NxSaveValue(std::shared_ptr<NxSaveObject> object) {
    if (object) {
        _kind = Kind::Object;
        _storage = std::move(object);
    }
}

NxSaveValue NxSaveValue::object() { return NxSaveValue(NxSaveObject::create()); }

// Each call makes a new shared vector; every copy of the returned value points at it, which is
// what identity compares.
NxSaveValue NxSaveValue::list(List elements) {
    return NxSaveValue(Kind::List, std::make_shared<List>(std::move(elements)));
}

// Held in the same storage type as a list, so asList returns it too and only the Kind tells the
// two apart.
NxSaveValue NxSaveValue::linkedList(List elements) {
    return NxSaveValue(Kind::LinkedList, std::make_shared<List>(std::move(elements)));
}

NxSaveValue NxSaveValue::stringMap(StringMap entries) {
    return NxSaveValue(Kind::StringMap, std::make_shared<StringMap>(std::move(entries)));
}

NxSaveValue NxSaveValue::intMap(IntMap entries) {
    return NxSaveValue(Kind::IntMap, std::make_shared<IntMap>(std::move(entries)));
}

NxSaveValue NxSaveValue::objectMap(ObjectMap entries) {
    return NxSaveValue(Kind::ObjectMap, std::make_shared<ObjectMap>(std::move(entries)));
}

// Milliseconds are held as a plain double, not behind a pointer, so dates compare by value in same
// and have no identity.
NxSaveValue NxSaveValue::date(double milliseconds) { return NxSaveValue(Kind::Date, milliseconds); }

NxSaveValue NxSaveValue::bytes(Bytes data) { return NxSaveValue(Kind::Bytes, std::make_shared<Bytes>(std::move(data))); }

// Without a type there is nothing to name, so Null is returned. Missing fields get a fresh empty
// object, so a built instance always has fields.
NxSaveValue NxSaveValue::instance(std::shared_ptr<const ClassType> type, std::shared_ptr<NxSaveObject> fields) {
    if (!type) return {};
    if (!fields) fields = NxSaveObject::create();
    return NxSaveValue(Kind::Instance, std::make_shared<Instance>(Instance{std::move(type), std::move(fields)}));
}

NxSaveValue NxSaveValue::classType(std::shared_ptr<const ClassType> type) {
    if (!type) return {};
    return NxSaveValue(Kind::Class, std::move(type));
}

NxSaveValue NxSaveValue::enumType(std::shared_ptr<const EnumType> type) {
    if (!type) return {};
    return NxSaveValue(Kind::Enum, std::move(type));
}

NxSaveValue NxSaveValue::enumValue(std::shared_ptr<const EnumType> type, std::string constructor, List arguments) {
    if (!type) return {};
    return NxSaveValue(Kind::EnumValue, std::make_shared<EnumValue>(
                                            EnumValue{std::move(type), std::move(constructor), std::move(arguments)}));
}

// Wrapped in its own shared_ptr so a function has an identity like the containers; the writer
// refuses it on sight.
NxSaveValue NxSaveValue::function(std::function<void()> body) {
    return NxSaveValue(Kind::Function, std::make_shared<std::function<void()>>(std::move(body)));
}

bool NxSaveValue::asBool(bool fallback) const { return _kind == Kind::Bool ? std::get<bool>(_storage) : fallback; }

int32_t NxSaveValue::asInt(int32_t fallback) const {
    return _kind == Kind::Int ? std::get<int32_t>(_storage) : fallback;
}

// Integers widen to double, so a whole number that the double constructor stored as Int still
// reads back through asFloat.
double NxSaveValue::asFloat(double fallback) const {
    if (_kind == Kind::Int) return std::get<int32_t>(_storage);
    if (_kind == Kind::Float) return std::get<double>(_storage);
    return fallback;
}

std::string NxSaveValue::asString(const std::string& fallback) const {
    return _kind == Kind::String ? std::get<std::string>(_storage) : fallback;
}

double NxSaveValue::asDate(double fallback) const {
    return _kind == Kind::Date ? std::get<double>(_storage) : fallback;
}

std::shared_ptr<NxSaveObject> NxSaveValue::asObject() const { return held<NxSaveObject>(_storage); }

std::shared_ptr<NxSaveValue::List> NxSaveValue::asList() const { return held<List>(_storage); }

std::shared_ptr<NxSaveValue::StringMap> NxSaveValue::asStringMap() const { return held<StringMap>(_storage); }

std::shared_ptr<NxSaveValue::IntMap> NxSaveValue::asIntMap() const { return held<IntMap>(_storage); }

std::shared_ptr<NxSaveValue::ObjectMap> NxSaveValue::asObjectMap() const { return held<ObjectMap>(_storage); }

std::shared_ptr<NxSaveValue::Bytes> NxSaveValue::asBytes() const { return held<Bytes>(_storage); }

std::shared_ptr<NxSaveValue::Instance> NxSaveValue::asInstance() const { return held<Instance>(_storage); }

// Types are stored as pointers to const, so the lookup must name the const alternative or it would
// never match.
std::shared_ptr<const NxSaveValue::ClassType> NxSaveValue::asClass() const {
    return held<const ClassType>(_storage);
}

std::shared_ptr<const NxSaveValue::EnumType> NxSaveValue::asEnum() const { return held<const EnumType>(_storage); }

std::shared_ptr<NxSaveValue::EnumValue> NxSaveValue::asEnumValue() const { return held<EnumValue>(_storage); }

// Every alternative with get() is a shared_ptr, so this yields the held address. monostate, bool,
// int32_t, double and string give null.
const void* NxSaveValue::identity() const {
    return std::visit(
        [](const auto& stored) -> const void* {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (requires { stored.get(); }) {
                return static_cast<const void*>(stored.get());
            } else {
                (void)sizeof(T);
                return nullptr;
            }
        },
        _storage);
}

// Kinds must match first, so a list and a linked list are never the same. With an address both
// sides compare identity. Otherwise the variants compare by value, where two Nulls are equal and a
// NaN float equals nothing.
bool NxSaveValue::same(const NxSaveValue& other) const {
    if (_kind != other._kind) return false;
    if (const void* mine = identity()) return mine == other.identity();
    return _storage == other._storage;
}

}  // namespace nova
