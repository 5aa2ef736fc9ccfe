#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPool.hpp"

namespace nova {

/// A label and a value for the one-line debug text. Take pairs from `_pool()`, fill them and
/// hand them to `NxStringUtil::getDebugString`, which puts them back.
class LabelValuePair : public INxDestroyable {
public:
    /// What a debug value can be; an object is given as its own text form.
    using Value = std::variant<std::monostate, bool, int32_t, double, std::string>;

    /// The shared pool of pairs; its `put` ignores a pair that is already free.
    static NxPool<LabelValuePair>& _pool();

    /// Empties the label and the value.
    void destroy() override;

    std::optional<std::string> label;
    Value value;
};

}  // namespace nova
