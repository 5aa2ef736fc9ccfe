#pragma once

namespace nova {

/// Layout documents the toolkit carries in the program.
struct NxUISamples {
    /// A dialog: a shade over the screen, a panel ("back") with a title ("title") and three
    /// buttons ("btn0" to "btn2", each with its number as its one param); mode "2btn" (the
    /// default) shows the first two in a row, mode "1btn" one button centred under the title.
    static const char* const popup;
    /// A tab menu ("tab_menu") of four tabs ("tab_1" to "tab_4") and their pages: a radio group
    /// ("radio_fish") on the first, two check boxes ("check_1", "check_2") on the second.
    static const char* const defaults;
    /// A loading screen: a black screen, a 400 x 20 progress bar ("bar", from 0 to 100, empty at
    /// first) in the middle and a title ("title") just above it.
    static const char* const loading;
};

}  // namespace nova
