/*
 * Draws one suggestion row from a background bitmap and a label. set_selected switches the
 * background between two shared grey images, and setItem replaces the label's text.
 */
#include "engine/debug/completion/CompletionListEntry.hpp"

#include "engine/debug/DebuggerUtil.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {
constexpr int kWidth = 150;
constexpr int kHeight = 20;
}  // namespace

CompletionListEntry::CompletionListEntry() {
    initBitmapDatas();
    background = std::make_shared<aster::Bitmap>();
    addChild(background);
    background->bitmapData = normalBitmapData;
    label = DebuggerUtil::createTextField();
    label->x = 4;
    addChild(label);
}

void CompletionListEntry::initBitmapDatas() {
    // Created once and shared by every row, so selecting a row only swaps which image its
    // background shows.
    if (!normalBitmapData) normalBitmapData = std::make_shared<aster::BitmapData>(kWidth, kHeight, true, 0xFF5F5F5F);
    if (!highlightBitmapData)
        highlightBitmapData = std::make_shared<aster::BitmapData>(kWidth, kHeight, true, 0xFF6D6D6D);
}

void CompletionListEntry::setItem(const std::string& item) {
    label->set_text(item);
    // A text that fits leaves the label sized by the text field.
    if (label->get_width() > kWidth) {
        label->set_width(kWidth);
        label->set_autoSize(aster::TextFieldAutoSize::NONE);
    }
}

bool CompletionListEntry::set_selected(bool value) {
    // Only a change swaps the image; the same value twice does nothing.
    if (value != selected) {
        background->bitmapData = value ? highlightBitmapData : normalBitmapData;
        selected = value;
    }
    return value;
}

}  // namespace nova
