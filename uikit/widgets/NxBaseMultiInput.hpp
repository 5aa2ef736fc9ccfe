#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

/// One input that counts only while one of its combination inputs is held and none of its
/// forbidden ones is. The base answers every test with false; a subclass asks a device.
///
/// An absent list (nullptr) imposes nothing; a present but empty combination list can never be
/// satisfied. The lists are shared, not owned: `destroy` only lets go of them.
class NxBaseMultiInput : public INxDestroyable {
public:
    using Inputs = std::vector<int32_t>;

    NxBaseMultiInput() = default;
    ~NxBaseMultiInput() override = default;

    /// The main input went down this step, and the combination and forbidden tests pass.
    [[nodiscard]] bool justPressed() const;
    /// The main input is held, and the combination and forbidden tests pass.
    [[nodiscard]] bool pressed() const;
    /// Both tests are always made; a test of an absent list passes.
    [[nodiscard]] bool passCombosAndForbiddens(bool CombosValue = true, bool ForbiddensValue = false) const;
    /// One way: every code of this object's lists must be in `other`'s, not the reverse.
    [[nodiscard]] bool equals(const std::shared_ptr<NxBaseMultiInput>& other) const;
    void destroy() override;

    [[nodiscard]] virtual bool checkJustPressed() const { return false; }
    [[nodiscard]] virtual bool checkPressed() const { return false; }
    [[nodiscard]] virtual bool checkCombos(bool) const { return false; }
    [[nodiscard]] virtual bool checkForbiddens(bool) const { return false; }

    int32_t input = 0;
    std::shared_ptr<Inputs> combos;
    std::shared_ptr<Inputs> forbiddens;
};

}  // namespace nova
