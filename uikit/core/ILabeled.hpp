#pragma once

#include <memory>

namespace nova {

class NxUIText;

/// A widget that shows a text label.
class ILabeled {
public:
    virtual ~ILabeled() = default;

    [[nodiscard]] virtual std::shared_ptr<NxUIText> getLabel() = 0;
};

}  // namespace nova
