#include "engine/graphics/NxDrawBaseItem.hpp"

namespace nova {

NxDrawBaseItem::~NxDrawBaseItem() {
    // A free list can grow long: release it link by link instead of one nested destructor per item.
    auto link = std::move(nextTyped);
    while (link && link.use_count() == 1) link = std::move(link->nextTyped);
}

void NxDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void NxDrawBaseItem::render(NxCamera&) { ++drawCalls; }

int32_t NxDrawBaseItem::blendToInt(std::optional<aster::BlendMode>) { return 0; }

void NxDrawBaseItem::setShaderFlag(const std::shared_ptr<NxShaderParameter<bool>>& parameter, bool value) {
    if (!parameter) return;
    if (parameter->value.empty()) parameter->value.resize(1);
    parameter->value[0] = value;
}

}  // namespace nova
