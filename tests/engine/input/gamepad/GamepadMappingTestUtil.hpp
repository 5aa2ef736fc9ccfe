#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova::test {

/// One row of a golden table: a generic id and the raw id each column gives for it.
template <std::size_t Columns>
struct GoldenRow {
    int32_t id;
    std::array<int32_t, Columns> raw;
};

/// Every generic id from -2 to 42 gives the row's raw id in this column, or -1 when the table
/// has no row for it.
template <std::size_t Columns>
void expectColumn(const std::string& column, const std::function<int32_t(int32_t)>& getRawID,
                  const std::vector<GoldenRow<Columns>>& rows, std::size_t index) {
    for (int32_t id = -2; id <= 42; ++id) {
        int32_t expected = -1;
        for (const auto& row : rows) {
            if (row.id == id) expected = row.raw[index];
        }
        EXPECT_EQ(getRawID(id), expected) << column << ", generic id " << id;
    }
}

}  // namespace nova::test
