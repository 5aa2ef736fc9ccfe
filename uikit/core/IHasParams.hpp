#pragma once

#include <optional>

#include "uikit/core/UIValue.hpp"

namespace nova {

/// A widget that passes a parameter list along with its events.
class IHasParams {
public:
    virtual ~IHasParams() = default;

    virtual std::optional<UIList> set_params(std::optional<UIList> value) = 0;

    /// Written through `set_params`.
    std::optional<UIList> params;
};

}  // namespace nova
