/*
 * Gives each game object an id, arena-backed allocation, life-cycle flag setters and a by-name
 * property table. kill and revive change alive and exists together through the virtual setters, so
 * a subclass that overrides a setter sees both changes. destroy clears only exists and the
 * object's own camera list.
 */
#include "engine/core/NxBasic.hpp"

#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "platform/memory/ObjectArena.hpp"

namespace nova {

// One shared counter hands out ids in construction order: the first object gets 0, the next 1, and
// so on.
NxBasic::NxBasic() : ID(idEnumerator++) {}

void* NxBasic::operator new(std::size_t size) {
    // The sized delete below gives the arena back the same size that was taken here.
    return aster::ObjectArena::take(size);
}

void NxBasic::operator delete(void* object, std::size_t size) noexcept {
    aster::ObjectArena::give(object, size);
}

void NxBasic::destroy() {
    set_exists(false);
    // With the own list gone, get_cameras falls back to the default list.
    _cameras = nullptr;
}

void NxBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void NxBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void NxBasic::update(double) {}

void NxBasic::draw() {}

bool NxBasic::set_visible(bool value) { return visible = value; }
bool NxBasic::set_active(bool value) { return active = value; }
bool NxBasic::set_exists(bool value) { return exists = value; }
bool NxBasic::set_alive(bool value) { return alive = value; }

std::shared_ptr<NxCameraList> NxBasic::get_cameras() {
    return _cameras ? _cameras : NxCamera::_defaultCameras;
}

std::shared_ptr<NxCameraList> NxBasic::set_cameras(std::shared_ptr<NxCameraList> list) {
    _cameras = std::move(list);
    return _cameras;
}

const PropertyTable& NxBasic::properties() {
    // Built on the first call and shared by every NxBasic; ID is registered with no setter, so the
    // table can read it but not write it.
    static const auto table = PropertyTable()
        .add("ID", &NxBasic::ID)
        .add("active", &NxBasic::active, &NxBasic::set_active)
        .add("visible", &NxBasic::visible, &NxBasic::set_visible)
        .add("alive", &NxBasic::alive, &NxBasic::set_alive)
        .add("exists", &NxBasic::exists, &NxBasic::set_exists);
    return table;
}

// typeid on *this gives the dynamic type, so a subclass prints its own class name.
std::string NxBasic::toString() const { return NxStringUtil::getClassName(typeid(*this), true); }

}  // namespace nova
