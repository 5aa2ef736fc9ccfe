/*
 * Creates and configures the debugger's text fields; setUp registers the engine fonts before it
 * applies a format in the debugger font.
 */
#include "engine/debug/DebuggerUtil.hpp"

#include "engine/core/NxAssets.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextFormat.hpp"

namespace nova {

std::shared_ptr<aster::TextField> DebuggerUtil::createTextField(double x, double y, NxColor color, int32_t size) {
    return initTextField(std::make_shared<aster::TextField>(), x, y, color, size);
}

void DebuggerUtil::setUp(aster::TextField& textField, double x, double y, NxColor color, int32_t size) {
    // The font must be registered under its name before a field asks for it.
    NxText::registerEngineFonts();
    textField.x = x;
    textField.y = y;
    textField.multiline = false;
    textField.set_wordWrap(false);
    textField.embedFonts = true;
    textField.selectable = false;
    // The low 24 bits of the colour set the text colour and the top 8 bits set alpha, so
    // 0x80FFFFFF gives white at 128/255 opacity.
    textField.set_defaultTextFormat(aster::TextFormat(NxAssets::FONT_DEBUGGER, size, color & 0xFFFFFF));
    textField.alpha = ((color >> 24) & 0xFF) / 255.0;
    textField.set_autoSize(aster::TextFieldAutoSize::LEFT);
}

}  // namespace nova
