#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxColor.hpp"

namespace aster {
class BitmapData;
class TextField;
}  // namespace aster

namespace nova {

/// The debugger overlay's text fields: every debugger text is a platform text field set up here,
/// in the embedded "Debug Sans" font.
class DebuggerUtil {
public:
    DebuggerUtil() = delete;

    /// A new text field set up by `initTextField`.
    [[nodiscard]] static std::shared_ptr<aster::TextField> createTextField(double x = 0, double y = 0,
                                                                           NxColor color = 0xFFFFFFFF,
                                                                           int32_t size = 12);
    /// Places the field at (x, y) and makes it a single unselectable line in the debugger font of
    /// `size`, coloured by the colour's red, green and blue, as opaque as its alpha, growing to the
    /// right to fit its text. Returns the same field.
    template <class T>
    static std::shared_ptr<T> initTextField(std::shared_ptr<T> textField, double x = 0, double y = 0,
                                            NxColor color = 0xFFFFFFFF, int32_t size = 12) {
        setUp(*textField, x, y, color, size);
        return textField;
    }
    [[nodiscard]] static std::shared_ptr<aster::BitmapData> fixSize(std::shared_ptr<aster::BitmapData> bitmapData) {
        return bitmapData;
    }

private:
    static void setUp(aster::TextField& textField, double x, double y, NxColor color, int32_t size);
};

}  // namespace nova
