/*
 * Defines the five fixed kinds as shared constants with an empty user name, and makes USER values
 * on demand, each carrying the name it is given.
 */
#include "engine/graphics/NxFrameCollectionType.hpp"

namespace nova {

const NxFrameCollectionType NxFrameCollectionType::IMAGE{Kind::IMAGE};
const NxFrameCollectionType NxFrameCollectionType::TILES{Kind::TILES};
const NxFrameCollectionType NxFrameCollectionType::ATLAS{Kind::ATLAS};
const NxFrameCollectionType NxFrameCollectionType::FONT{Kind::FONT};
const NxFrameCollectionType NxFrameCollectionType::FILTER{Kind::FILTER};

NxFrameCollectionType NxFrameCollectionType::USER(std::string name) {
    return NxFrameCollectionType(Kind::USER, std::move(name));
}

}  // namespace nova
