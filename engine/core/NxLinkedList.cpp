#include "engine/core/NxLinkedList.hpp"

#include <vector>

#include "engine/core/NxObject.hpp"

namespace nova {

NxLinkedList::~NxLinkedList() {
    // Unlink the chain node by node: letting each node free the next would recurse once per
    // node, and a long list or pool would overflow the stack.
    std::shared_ptr<NxLinkedList> rest = std::move(next);
    while (rest && rest.use_count() == 1) rest = std::move(rest->next);
}

std::shared_ptr<NxLinkedList> NxLinkedList::recycle() {
    if (auto node = _cachedListsHead) {
        _cachedListsHead = std::move(node->next);
        --_NUM_CACHED_NX_LIST;
        node->exists = true;
        node->next = nullptr;
        return node;
    }
    return std::make_shared<NxLinkedList>(Token{});
}

void NxLinkedList::destroy() {
    // Walked rather than recursed, for long lists. Marking each node on the way stops at a node
    // that is already pooled and at a list that loops back on itself.
    std::vector<std::shared_ptr<NxLinkedList>> nodes;
    for (auto node = weak_from_this().lock(); node && node->exists; node = node->next) {
        node->exists = false;
        node->object = nullptr;
        nodes.push_back(node);
    }
    // The last node goes in first, so the head comes out of the pool first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        (*it)->next = std::move(_cachedListsHead);
        ++_NUM_CACHED_NX_LIST;
        _cachedListsHead = *it;
    }
}

}  // namespace nova
