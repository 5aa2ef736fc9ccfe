#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/NxBasic.hpp"

namespace aster {
class Graphics;
class Sprite;
}  // namespace aster

namespace nova {

/// A view of the game world that collects the draws of one frame.
class NxCamera : public NxBasic {
public:
    /// Constructs, then builds the display objects (which subclasses may override).
    static std::shared_ptr<NxCamera> create(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0,
                                            double zoom = 0);
    NxCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

    /// Blit mode: rebuilds the pixel buffer when the size changed.
    virtual void checkResize() {}
    /// Returns the frame's draw items to their free lists.
    virtual void clearDrawStack() {}
    /// Fills the view with a colour (alpha 0..1) on `graphics`, or on the camera's canvas.
    virtual void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0,
                      aster::Graphics* graphics = nullptr);
    /// Tile mode: renders the collected draw items.
    virtual void render() {}
    /// Draws the camera's screen effects (flash, fade) over the frame.
    virtual void drawFX() {}
    /// Follows a change of the window's size.
    virtual void onResize() {}
    /// Blit mode: the screen bitmap must be redrawn.
    void markScreenDirty() {}

    /// The list that objects without a camera list of their own draw on.
    inline static std::shared_ptr<NxCameraList> _defaultCameras;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t bgColor = 0xFF000000;
    bool useBgAlphaBlending = false;
    /// Tile mode: the vector-graphics sprite the batches are drawn on.
    std::shared_ptr<aster::Sprite> canvas;
    /// The display sprite holding the camera's canvas, placed in the game object.
    std::shared_ptr<aster::Sprite> flashSprite;
};

}  // namespace nova
