#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxBasic.hpp"
#include "uikit/core/UIValue.hpp"

namespace nova {

/// Receives the toolkit's widget events, and answers its requests.
class IEventGetter {
public:
    virtual ~IEventGetter() = default;

    virtual void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                          const std::optional<UIList>& params = std::nullopt) = 0;
    /// The answer, or none when the receiver has nothing to say.
    virtual UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender,
                               const UIValue& data, const std::optional<UIList>& params = std::nullopt) = 0;
};

}  // namespace nova
