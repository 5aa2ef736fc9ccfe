#pragma once

#include <memory>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"

namespace aster {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace aster

namespace nova {

/// Release helpers: each accepts an empty reference and returns an empty one, so a field is
/// released as `field = NxDestroyUtil::destroy(field);` and a second release finds nothing.
class NxDestroyUtil {
public:
    template <class T>
    static std::shared_ptr<T> destroy(const std::shared_ptr<T>& object) {
        if (object) object->destroy();
        return nullptr;
    }

    /// Destroys every element that is not empty, then empties the array (the array stays).
    template <class T>
    static std::nullptr_t destroyArray(std::vector<std::shared_ptr<T>>& array) {
        // The length is read again before each element: a destroy may shrink or grow the array.
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (auto element = array[i]) element->destroy();
        }
        array.clear();
        return nullptr;
    }

    template <class T>
    static std::shared_ptr<T> put(const std::shared_ptr<T>& object) {
        if (object) object->put();
        return nullptr;
    }

    template <class T>
    static std::nullptr_t putArray(std::vector<std::shared_ptr<T>>& array) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (auto element = array[i]) element->put();
        }
        array.clear();
        return nullptr;
    }

    static std::shared_ptr<aster::BitmapData> dispose(const std::shared_ptr<aster::BitmapData>& bitmap);

    /// Keeps the bitmap when it has exactly this size, otherwise disposes it.
    static std::shared_ptr<aster::BitmapData> disposeIfNotEqual(const std::shared_ptr<aster::BitmapData>& bitmap,
                                                                double width, double height);

    static std::nullptr_t removeChild(aster::DisplayObjectContainer* parent, aster::DisplayObject* child);

    template <class P, class C>
    static std::shared_ptr<C> removeChild(const std::shared_ptr<P>& parent, const std::shared_ptr<C>& child) {
        removeChild(static_cast<aster::DisplayObjectContainer*>(parent.get()),
                    static_cast<aster::DisplayObject*>(child.get()));
        return nullptr;
    }
};

}  // namespace nova
