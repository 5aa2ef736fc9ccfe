/*
 * Checks that NxMatrix without arguments is the identity and that its six arguments map (1, 1) to
 * (2·1 + 10, 3·1 + 20) = (12, 23).
 */
#include "engine/foundation/NxMatrix.hpp"

#include <gtest/gtest.h>

namespace nova {
namespace {

TEST(NxMatrix, WithoutArgumentsMapsEveryPointToItself) {
    const NxMatrix matrix;
    for (const aster::Point p : {aster::Point(0, 0), aster::Point(3, -4), aster::Point(-1e6, 2.5)}) {
        EXPECT_EQ(matrix.transformPoint(p), p);
    }
}

TEST(NxMatrix, ArgumentsGoToThePlatformMatrix) {
    const NxMatrix matrix(2, 0, 0, 3, 10, 20);
    EXPECT_EQ(matrix.transformPoint(aster::Point(1, 1)), aster::Point(12, 23));
}

}  // namespace
}  // namespace nova
