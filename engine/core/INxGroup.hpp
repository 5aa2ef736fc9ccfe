#pragma once

#include <functional>
#include <memory>

namespace nova {

class NxBasic;

/// What every typed group offers whatever its member type, so that groups of different member
/// types can be walked through one another.
class INxGroup {
public:
    using BasicFunction = std::function<void(const std::shared_ptr<NxBasic>&)>;

    virtual ~INxGroup() = default;

    /// `forEach` (or, with `existingOnly`, `forEachExists`) with the members seen as basic objects.
    virtual void forEachBasic(const BasicFunction& function, bool recurse, bool existingOnly) = 0;

    /// The object as a group: itself when tagged as a group, a sprite group's inner group when
    /// tagged as a sprite group, otherwise none.
    [[nodiscard]] static std::shared_ptr<INxGroup> resolve(const std::shared_ptr<NxBasic>& object);
};

}  // namespace nova
