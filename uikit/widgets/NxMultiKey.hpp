#pragma once

#include <cstdint>
#include <memory>

#include "uikit/widgets/NxBaseMultiInput.hpp"

namespace nova {

/// A multi-input of keyboard keys (`NxKey` codes), read from `NxG::keys`; without a keyboard
/// every test is false.
class NxMultiKey : public NxBaseMultiInput {
public:
    explicit NxMultiKey(int32_t Key, std::shared_ptr<Inputs> Combos = nullptr,
                        std::shared_ptr<Inputs> Forbiddens = nullptr);
    ~NxMultiKey() override = default;

    [[nodiscard]] bool checkJustPressed() const override;
    [[nodiscard]] bool checkPressed() const override;
    /// Whether "some combination key is held" gives `value`.
    [[nodiscard]] bool checkCombos(bool value) const override;
    /// Whether "some forbidden key is held" gives `value`.
    [[nodiscard]] bool checkForbiddens(bool value) const override;
};

}  // namespace nova
