#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace nova {

/// How a frame collection was cut from its graphic. Only IMAGE and TILES collections exist; the
/// other kinds are values a graphic can be asked about. USER carries the name of its kind.
class NxFrameCollectionType {
public:
    enum class Kind : int32_t { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

    static const NxFrameCollectionType IMAGE;
    static const NxFrameCollectionType TILES;
    static const NxFrameCollectionType ATLAS;
    static const NxFrameCollectionType FONT;
    static const NxFrameCollectionType FILTER;
    [[nodiscard]] static NxFrameCollectionType USER(std::string name);

    [[nodiscard]] Kind kind() const { return kind_; }
    /// 0 to 5, in declaration order.
    [[nodiscard]] int32_t index() const { return static_cast<int32_t>(kind_); }
    /// The USER kind's name; empty for the others.
    [[nodiscard]] const std::string& userName() const { return userName_; }

    /// By index, then by the USER name.
    [[nodiscard]] std::strong_ordering operator<=>(const NxFrameCollectionType& other) const = default;
    [[nodiscard]] bool operator==(const NxFrameCollectionType& other) const = default;

private:
    explicit NxFrameCollectionType(Kind kind, std::string userName = {}) : kind_(kind), userName_(std::move(userName)) {}

    Kind kind_;
    std::string userName_;
};

}  // namespace nova
