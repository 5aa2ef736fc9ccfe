#pragma once

#include <memory>
#include <vector>

#include "platform/display/InteractiveObject.hpp"

namespace aster {

/// A display object with an ordered child list; the last child is drawn on top.
/// Index errors, null children and cycles throw aster::Error.
class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    /// Adds on top; a child of another container leaves it first ("removed" there), a child of
    /// this one only moves to the top. Sends "added", then "addedToStage" to the child and all
    /// its descendants when it reaches the stage.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Sends "removed", then "removedFromStage" to the child and its descendants, while they are
    /// still attached; then detaches.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildAt(int index) const;
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    /// True for this container itself and anything below it.
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] int get_numChildren() const { return static_cast<int>(childList.size()); }
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const {
        return childList;
    }

    template <class T>
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<T>& child) {
        return removeChild(static_cast<const DisplayObject*>(child.get()));
    }
    template <class T>
    [[nodiscard]] int getChildIndex(const std::shared_ptr<T>& child) const {
        return getChildIndex(static_cast<const DisplayObject*>(child.get()));
    }
    template <class T>
    void setChildIndex(const std::shared_ptr<T>& child, int index) {
        setChildIndex(static_cast<const DisplayObject*>(child.get()), index);
    }
    template <class T>
    [[nodiscard]] bool contains(const std::shared_ptr<T>& object) const {
        return contains(static_cast<const DisplayObject*>(object.get()));
    }

    /// Off: pointer events over any descendant go to this container.
    bool mouseChildren = true;

private:
    [[nodiscard]] int indexOf(const DisplayObject* child) const;
    static void setStage(DisplayObject& root, Stage* stage);
    static void collect(const std::shared_ptr<DisplayObject>& root,
                        std::vector<std::shared_ptr<DisplayObject>>& out);
    /// Sends a stage event to every object of the subtree that is still in the expected state;
    /// objects that listeners attach meanwhile get their own event from their own addChild.
    static void broadcast(const std::shared_ptr<DisplayObject>& root, const char* type,
                          Stage* expectedStage);

    std::vector<std::shared_ptr<DisplayObject>> childList;
};

}  // namespace aster
