#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

class NxObject;

/// A singly linked node of a quad tree's object list. Nodes come from `recycle` and go back to
/// a shared free pool on `destroy`.
class NxLinkedList : public INxDestroyable, public std::enable_shared_from_this<NxLinkedList> {
    struct Token {
        explicit Token() = default;
    };

public:
    /// Only `recycle` makes nodes, so every node is shared-owned and can be pooled.
    explicit NxLinkedList(Token) {}
    ~NxLinkedList() override;
    NxLinkedList(const NxLinkedList&) = delete;
    NxLinkedList& operator=(const NxLinkedList&) = delete;

    /// The most recently pooled node, or a new one.
    [[nodiscard]] static std::shared_ptr<NxLinkedList> recycle();

    /// Pools this node and every node after it, the last first; a pooled node is left alone.
    void destroy() override;

    inline static std::shared_ptr<NxLinkedList> _cachedListsHead;
    inline static int32_t _NUM_CACHED_NX_LIST = 0;

    std::shared_ptr<NxObject> object;
    /// The following node; while pooled, the next free node.
    std::shared_ptr<NxLinkedList> next;
    bool exists = true;
};

}  // namespace nova
