/*
 * Shared helpers for graphics tests. Six holds a matrix's six values so they can be printed and
 * compared within 1e-9, and rectIs does the same for an NxRect. GraphicsFixture resets the NxG
 * globals and the asset registry both before and after each test. It selects tile rendering and
 * offers bitmap, cache and frame-lookup helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxMatrix.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova::test {

/// Six matrix values, printable, compared with a small tolerance.
struct Six {
    std::array<double, 6> v;
};

// Lets gtest print a Six when an assertion fails.
inline std::ostream& operator<<(std::ostream& out, const Six& s) {
    return out << "(" << s.v[0] << ", " << s.v[1] << ", " << s.v[2] << ", " << s.v[3] << ", " << s.v[4] << ", "
               << s.v[5] << ")";
}

// Fails if any of the six values differs by more than 1e-9 in absolute terms, and reports both
// sets.
inline ::testing::AssertionResult sixNear(const Six& actual, const Six& expected) {
    for (int i = 0; i < 6; ++i) {
        if (std::abs(actual.v[i] - expected.v[i]) > 1e-9)
            return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Order a, b, c, d, tx, ty, so expected values must be written in that order.
inline Six six(const aster::Matrix& m) { return {{m.a, m.b, m.c, m.d, m.tx, m.ty}}; }

// A null rectangle fails rather than being dereferenced.
inline ::testing::AssertionResult rectIs(const std::shared_ptr<NxRect>& r, double x, double y, double w, double h) {
    if (!r) return ::testing::AssertionFailure() << "no rectangle";
    if (std::abs(r->x - x) > 1e-9 || std::abs(r->y - y) > 1e-9 || std::abs(r->width - w) > 1e-9 ||
        std::abs(r->height - h) > 1e-9)
        return ::testing::AssertionFailure() << "(" << r->x << ", " << r->y << ", " << r->width << ", " << r->height
                                             << ") is not (" << x << ", " << y << ", " << w << ", " << h << ")";
    return ::testing::AssertionSuccess();
}

/// A fresh, empty graphics cache and asset registry; tile mode unless a test says otherwise.
class GraphicsFixture : public ::testing::Test {
protected:
    // Work is done in the constructor and destructor, so the reset happens even for tests that add
    // their own SetUp. The render flags are set after restoreProgramStart so the test's choice is
    // what remains.
    GraphicsFixture() {
        NxG::restoreProgramStart();
        aster::Assets::reset();
        NxG::renderTile = true;
        NxG::renderBlit = false;
    }
    // Resets again so no cached graphic or asset reaches the next test.
    ~GraphicsFixture() override {
        NxG::restoreProgramStart();
        aster::Assets::reset();
    }

    // Makes a w by h bitmap filled with fill, which has a default colour.
    static std::shared_ptr<aster::BitmapData> bitmapOf(int w, int h, uint32_t fill = 0xFF112233) {
        return std::make_shared<aster::BitmapData>(w, h, true, fill);
    }

    // Assumes NxG::bitmap is set, which holds after restoreProgramStart.
    static BitmapFrontEnd& cache() { return *NxG::bitmap; }

    // A linear scan of the cache values that compares shared pointers, so it finds this exact
    // graphic object.
    static bool isCached(const std::shared_ptr<NxGraphic>& graphic) {
        for (const auto& [key, held] : NxG::bitmap->_cache) {
            if (held == graphic) return true;
        }
        return false;
    }

    /// The index, in the sprite's frame list, of the frame it shows; -1 for none.
    static int shown(const NxSprite& sprite) {
        // Matches by pointer identity. A null frame, or one not in the list, gives -1.
        const auto& list = sprite.frames->frames;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == sprite.frame) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace nova::test
