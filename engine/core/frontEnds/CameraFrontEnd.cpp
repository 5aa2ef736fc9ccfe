/*
 * Keeps the cameras in `list`, with a default subset in `defaults`, which
 * `NxCamera::_defaultCameras` points at as the same object. `add` and `remove` keep the game's
 * display children, each camera's index-based ID and both lists in step, and fire the added or
 * removed signals. The frame methods visit the cameras in list order. `update` needs a camera that
 * exists and is active. `lock` clears and fills the background of each camera that exists and is
 * visible, `render` draws it, and `unlock` applies its effects.
 */
#include "engine/core/frontEnds/CameraFrontEnd.hpp"

#include <algorithm>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {

namespace {
bool drawable(const std::shared_ptr<NxCamera>& camera) {
    return camera && camera->exists && camera->visible;
}
}  // namespace

CameraFrontEnd::CameraFrontEnd()
    : cameraResized(std::make_shared<NxSignal1<std::shared_ptr<NxCamera>>>()),
      cameraRemoved(std::make_shared<NxSignal1<std::shared_ptr<NxCamera>>>()),
      cameraAdded(std::make_shared<NxSignal1<std::shared_ptr<NxCamera>>>()),
      defaults(std::make_shared<NxCameraList>()) {
    // This shares the same list object, so later pushes to `defaults` show through
    // `NxCamera::_defaultCameras`.
    NxCamera::_defaultCameras = defaults;
}

std::shared_ptr<NxCamera> CameraFrontEnd::add(const std::shared_ptr<NxCamera>& camera, bool asDefault) {
    if (!camera || !camera->flashSprite) throw NxError("CameraFrontEnd.add: no camera, or a destroyed one");
    if (!NxG::game) throw NxError("CameraFrontEnd.add: there is no game object to show the camera in");
    NxGame& game = *NxG::game;
    // Inserting at the input container's index pushes that container up one, so the camera sits
    // just below it.
    game.addChildAt(camera->flashSprite, game.getChildIndex(game._inputContainer));
    list.push_back(camera);
    if (asDefault) defaults->push_back(camera);
    // The ID is the list index: a third camera gets ID 2.
    camera->ID = static_cast<int32_t>(list.size()) - 1;
    cameraAdded->dispatch(camera);
    return camera;
}

void CameraFrontEnd::remove(const std::shared_ptr<NxCamera>& given, bool destroy) {
    // A copy: `given` may be an entry of `list` itself, which the erase below moves or ends.
    const std::shared_ptr<NxCamera> camera = given;
    if (!camera) return;
    auto it = std::find(list.begin(), list.end(), camera);
    if (it == list.end()) return;
    if (NxG::game) NxG::game->removeChild(camera->flashSprite);
    list.erase(it);
    defaults->erase(std::remove(defaults->begin(), defaults->end(), camera), defaults->end());
    // IDs are renumbered only in tile rendering. Otherwise, after removing ID 0 of three cameras,
    // the other two keep IDs 1 and 2.
    if (NxG::renderTile)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]) list[i]->ID = static_cast<int32_t>(i);
    if (destroy) camera->destroy();
    // The signal fires after `destroy`, so listeners may receive an already destroyed camera.
    cameraRemoved->dispatch(camera);
}

void CameraFrontEnd::reset(std::shared_ptr<NxCamera> camera) {
    while (!list.empty()) {
        // `remove` ignores an absent entry, which would leave it at the front for ever.
        if (!list.front())
            list.erase(list.begin());
        else
            remove(list.front(), true);
    }
    // Made while NxG::camera still names the camera just removed: its background carries over.
    if (!camera) camera = NxCamera::create(0, 0, NxG::width, NxG::height);
    // This throws if no game object exists yet or if the given camera has no sprite.
    NxG::camera = add(camera, true);
    camera->ID = 0;
    NxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::resize() {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->onResize();
}

// With no main camera, the result is opaque black.
uint32_t CameraFrontEnd::get_bgColor() const { return NxG::camera ? NxG::camera->bgColor : 0xFF000000u; }

// Every camera gets the colour, but the getter reads only `NxG::camera`.
uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
    for (const auto& camera : list)
        if (camera) camera->bgColor = color;
    return color;
}

void CameraFrontEnd::update(double elapsed) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto camera = list[i];
        if (camera && camera->exists && camera->active) camera->update(elapsed);
    }
}

void CameraFrontEnd::lock() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto camera = list[i];
        if (!drawable(camera)) continue;
        // In blit mode the size is checked before filling, so the fill covers the current buffer.
        if (NxG::renderBlit) {
            camera->checkResize();
            camera->fill(camera->bgColor, camera->useBgAlphaBlending);
            camera->markScreenDirty();
        } else {
            camera->clearDrawStack();
            if (camera->canvas) camera->canvas->graphics.clear();
            // The ARGB value is split apart: 0x80FF0000 fills 0xFF0000 at alpha 128/255, about
            // 0.502.
            camera->fill(camera->bgColor & 0xFFFFFF, camera->useBgAlphaBlending,
                         static_cast<double>((camera->bgColor >> 24) & 0xFF) / 255);
        }
    }
}

void CameraFrontEnd::render() {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (drawable(list[i])) list[i]->render();
}

void CameraFrontEnd::unlock() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto camera = list[i];
        if (!drawable(camera)) continue;
        // Effects are drawn after `render`, so they land on top of the frame's content.
        camera->drawFX();
        if (NxG::renderBlit) camera->markScreenDirty();
    }
}

}  // namespace nova
