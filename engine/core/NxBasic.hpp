#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/PropertyObject.hpp"

namespace nova {

class NxCamera;
class PropertyTable;
using NxCameraList = std::vector<std::shared_ptr<NxCamera>>;

/// Root of every game object: identity, the four life-cycle flags, a type tag and an optional
/// camera list of its own.
class NxBasic : public INxDestroyable, public PropertyObject, public std::enable_shared_from_this<NxBasic> {
public:
    NxBasic();
    ~NxBasic() override = default;
    NxBasic(const NxBasic&) = delete;
    NxBasic& operator=(const NxBasic&) = delete;

    /// Game objects come by the hundred thousand: they live in the object arena
    /// (aster::ObjectArena), where fresh memory is faulted in 2 MB pages rather than 4 KB ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    /// The object's own list, else the current default list itself (not a copy).
    [[nodiscard]] virtual std::shared_ptr<NxCameraList> get_cameras();
    virtual std::shared_ptr<NxCameraList> set_cameras(std::shared_ptr<NxCameraList> list);

    /// The class's short name; positioned objects print more.
    [[nodiscard]] virtual std::string toString() const;

    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    inline static int32_t idEnumerator = 0;

    int32_t ID;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    int32_t novaType = 0;
    std::shared_ptr<NxCameraList> _cameras;
};

/// The two flags that widgets and particles expose when handled through interfaces.
class INxBasic {
public:
    virtual ~INxBasic() = default;
    virtual bool set_active(bool value) = 0;
    virtual bool set_visible(bool value) = 0;
};

}  // namespace nova
