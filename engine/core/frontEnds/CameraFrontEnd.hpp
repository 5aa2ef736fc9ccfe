#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxSignal.hpp"

namespace nova {

class NxCamera;

/// The cameras, in the order added (a camera's index is its `ID`), and the default draw targets.
class CameraFrontEnd {
public:
    CameraFrontEnd();

    /// Puts the camera's display object just below the game's input container. Throws NxError
    /// for a missing or destroyed camera, or when there is no game object yet.
    std::shared_ptr<NxCamera> add(const std::shared_ptr<NxCamera>& camera, bool asDefault = true);
    void remove(const std::shared_ptr<NxCamera>& camera, bool destroy = true);
    /// Replaces every camera with `camera`, or with a new full-game camera when none is given.
    void reset(std::shared_ptr<NxCamera> camera = nullptr);
    void resize();

    [[nodiscard]] uint32_t get_bgColor() const;
    uint32_t set_bgColor(uint32_t color);

    void update(double elapsed);
    void lock();
    void render();
    void unlock();

    bool useBufferLocking = false;
    std::shared_ptr<NxSignal1<std::shared_ptr<NxCamera>>> cameraResized;
    std::shared_ptr<NxSignal1<std::shared_ptr<NxCamera>>> cameraRemoved;
    std::shared_ptr<NxSignal1<std::shared_ptr<NxCamera>>> cameraAdded;
    /// Shared with `NxCamera::_defaultCameras`.
    std::shared_ptr<NxCameraList> defaults;
    NxCameraList list;
};

}  // namespace nova
