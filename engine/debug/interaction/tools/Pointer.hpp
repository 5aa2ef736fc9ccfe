#pragma once

#include <memory>

#include "engine/debug/interaction/tools/Tool.hpp"
#include "engine/foundation/NxRect.hpp"

namespace nova {

/// The cross-shaped pointer; outlines the selection rectangle while one is in progress.
class Pointer : public Tool {
public:
    Pointer& init(Interaction* brain) override;
    void draw() override;

    bool _selectionHappening = false;
    /// World coordinates.
    std::shared_ptr<NxRect> _selectionArea = std::make_shared<NxRect>(0, 0, 0, 0);
};

}  // namespace nova
