/*
 * Tests Matrix, a 2D affine transform that maps a point to x' = a·x + c·y + tx and y' = b·x + d·y
 * + ty. It covers composing, inverting, building boxes and mapping points. expectMatrix compares
 * all six fields within 1e-12, and expectPoint compares points within 1e-9.
 */
#include "platform/geom/Matrix.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "platform/Error.hpp"

using aster::Matrix;
using aster::Point;

namespace {
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-12);
    EXPECT_NEAR(m.b, b, 1e-12);
    EXPECT_NEAR(m.c, c, 1e-12);
    EXPECT_NEAR(m.d, d, 1e-12);
    EXPECT_NEAR(m.tx, tx, 1e-12);
    EXPECT_NEAR(m.ty, ty, 1e-12);
}

void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}
}  // namespace

TEST(Matrix, ConcatAppliesTheArgumentAfterThisTransform) {
    Matrix m(1, 2, 3, 4, 5, 6);
    m.concat(Matrix(7, 8, 9, 10, 11, 12));
    // Worked: a = 1·7 + 2·9 = 25, c = 3·7 + 4·9 = 57, tx = 5·7 + 6·9 + 11 = 100; the argument acts
    // after this matrix.
    expectMatrix(m, 25, 28, 57, 64, 100, 112);

    Matrix scaleThenMove(2, 0, 0, 3, 0, 0);
    scaleThenMove.concat(Matrix(1, 0, 0, 1, 5, 7));
    expectPoint(scaleThenMove.transformPoint({1, 1}), 7, 10);
    Matrix moveThenScale(1, 0, 0, 1, 5, 7);
    moveThenScale.concat(Matrix(2, 0, 0, 3, 0, 0));
    // Scaling first takes (1, 1) to (2, 3) and then (7, 10); moving first takes it to (6, 8) and
    // then (12, 24).
    expectPoint(moveThenScale.transformPoint({1, 1}), 12, 24);
}

TEST(Matrix, TranslateThenScaleScalesTheTranslationToo) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 2);
    // (1, 1) moves to (11, 1) and then doubles to (22, 2).
    expectPoint(m.transformPoint({1, 1}), 22, 2);
}

TEST(Matrix, PositiveRotationTurnsClockwiseWithYDown) {
    Matrix m;
    m.rotate(std::numbers::pi / 2);
    expectPoint(m.transformPoint({1, 0}), 0, 1);   // right becomes down
    expectPoint(m.transformPoint({0, 1}), -1, 0);  // down becomes left
}

TEST(Matrix, InvertUndoesTheTransform) {
    Matrix m(1, 2, 3, 4, 5, 6);
    m.invert();
    // The determinant is 1·4 − 2·3 = −2, so a' = 4/−2 = −2, c' = 3/2, and tx' = −(5·a' + 6·c') =
    // 1.
    expectMatrix(m, -2, 1, 1.5, -0.5, 1, -2);

    Matrix scaled(2, 0, 0, 4, 10, 20);
    scaled.invert();
    expectMatrix(scaled, 0.5, 0, 0, 0.25, -5, -5);

    Matrix original(0.5, -1.25, 2, 3, -7, 9);
    Matrix roundTrip = original;
    roundTrip.invert();
    expectPoint(roundTrip.transformPoint(original.transformPoint({3, -4})), 3, -4);
}

TEST(Matrix, InvertOfACollapsedMatrixIsAnErrorAndLeavesItUnchanged) {
    Matrix m(2, 4, 1, 2, 3, 3);
    // The determinant is 2·2 − 4·1 = 0, so invert throws and all six fields keep their values.
    EXPECT_THROW(m.invert(), aster::Error);
    expectMatrix(m, 2, 4, 1, 2, 3, 3);
}

TEST(Matrix, DeltaTransformIgnoresTheTranslation) {
    const Matrix m(2, 0, 0, 3, 100, 200);
    expectPoint(m.deltaTransformPoint({1, 1}), 2, 3);
}

TEST(Matrix, CreateBoxScalesThenRotatesThenTranslates) {
    Matrix m;
    m.createBox(2, 3, std::numbers::pi / 2, 5, 6);
    expectMatrix(m, 0, 3, -2, 0, 5, 6);
    // Under this mapping (1, 0) goes to (a + tx, b + ty) = (5, 9).
    expectPoint(m.transformPoint({1, 0}), 5, 9);
}

TEST(Matrix, GradientBoxMapsTheGradientSpanOntoTheBox) {
    Matrix m;
    m.createGradientBox(200, 100, 0, 10, 20);
    // The span −819.2..819.2 is scaled by 200/1638.4 and centred at (10 + 100, 20 + 50), so its
    // ends meet x = 10 and x = 210.
    expectMatrix(m, 200 / 1638.4, 0, 0, 100 / 1638.4, 110, 70);
    expectPoint(m.transformPoint({-819.2, 0}), 10, 70);
    expectPoint(m.transformPoint({819.2, 0}), 210, 70);

    // A quarter turn makes a horizontal gradient run from the top edge to the bottom edge.
    m.createGradientBox(200, 100, std::numbers::pi / 2, 10, 20);
    expectPoint(m.transformPoint({-819.2, 0}), 110, 20);
    expectPoint(m.transformPoint({819.2, 0}), 110, 120);
}

TEST(Matrix, IdentityResetsEveryField) {
    Matrix m(3, 4, 5, 6, 7, 8);
    m.identity();
    EXPECT_EQ(m, Matrix());
    expectMatrix(m, 1, 0, 0, 1, 0, 0);
}

TEST(Matrix, IsInvertibleOnlyWithAFiniteNonZeroDeterminantAndAFiniteTranslation) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Matrix m;
        bool invertible;
    };
    const Case kCases[] = {
        {"identity", Matrix(), true},
        {"skewed", Matrix(1, 2, 3, 4, 5, 6), true},
        {"collapsed to a line", Matrix(1, 2, 2, 4, 0, 0), false},
        {"zero scale", Matrix(0, 0, 0, 1, 0, 0), false},
        {"overflowing determinant", Matrix(1e200, 0, 0, 1e200, 0, 0), false},
        {"infinite translation", Matrix(1, 0, 0, 1, inf, 0), false},
        {"NaN translation", Matrix(1, 0, 0, 1, 0, nan), false},
        {"NaN scale", Matrix(nan, 0, 0, 1, 0, 0), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isInvertible(), c.invertible);
        // Every matrix reported invertible must also invert without throwing.
        if (c.invertible) {
            Matrix inverse = c.m;
            EXPECT_NO_THROW(inverse.invert());
        }
    }
}
