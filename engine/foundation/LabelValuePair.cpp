/*
 * Keeps one lazily built shared pool of pairs, and destroy empties a pair's label and value.
 */
#include "engine/foundation/LabelValuePair.hpp"

namespace nova {

NxPool<LabelValuePair>& LabelValuePair::_pool() {
    static NxPool<LabelValuePair> instance([] { return std::make_shared<LabelValuePair>(); });
    return instance;
}

void LabelValuePair::destroy() {
    label.reset();
    value = std::monostate{};
}

}  // namespace nova
