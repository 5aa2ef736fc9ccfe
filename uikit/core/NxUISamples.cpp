/*
 * Holds three layout documents as raw XML string constants. Each has a data root whose children
 * are widgets keyed by id, and their sizes and anchors may name another widget's edges or width
 * (as "back.left" or "bar.width") or a percentage. Modes switch a dialog between sets of shown
 * buttons and labels. Nothing here parses them.
 */
#include "uikit/core/NxUISamples.hpp"

namespace nova {

// The title and all three buttons anchor to "back", and the buttons sit 5 above its bottom. Mode
// 2btn restores btn0's label, which undoes the OK label that 1btn gives it. In 1btn, btn0 is a
// quarter of back's 400 width, so 100 wide. btn2 is hidden in both modes.
const char* const NxUISamples::popup = R"(<?xml version="1.0" encoding="utf-8" ?>
<data>
    <sprite id="black" color="0x88000000" width="100%" height="100%"/>
    <chrome id="back" width="400" height="200" center_x="true" center_y="true"/>
    <text id="title" text="$POPUP_TITLE_DEFAULT" y="5" width="back.width" align="center" size="16">
        <anchor x="back.left" x-flush="left" y="back.top" y-flush="top"/>
    </text>
    <button id="btn0" label="$POPUP_YES" y="-5">
        <param type="int" value="0"/>
        <anchor y="back.bottom" y-flush="bottom"/>
    </button>
    <button id="btn1" label="$POPUP_NO" y="-5">
        <param type="int" value="1"/>
        <anchor y="back.bottom" y-flush="bottom"/>
    </button>
    <button id="btn2" label="$POPUP_CANCEL" y="-5">
        <param type="int" value="2"/>
        <anchor x="back.center" x-flush="center" y="back.bottom" y-flush="bottom"/>
    </button>
    <mode id="2btn" is_default="true">
        <show id="btn0,btn1"/>
        <hide id="btn2"/>
        <change id="btn0" label="$POPUP_YES"/>
        <align axis="horizontal" spacing="10" resize="true">
            <bounds left="back.left" right="back.right-10"/>
            <objects value="btn0,btn1"/>
        </align>
    </mode>
    <mode id="1btn">
        <show id="btn0"/>
        <hide id="btn1,btn2"/>
        <change id="btn0" label="$POPUP_OK" width="back.width/4"/>
        <position id="btn0">
            <anchor x="back.center" x-flush="center"/>
        </position>
    </mode>
</data>
)";

// Each group's id matches a tab's id, which pairs a page with its tab; tab_3 and tab_4 get empty
// pages. The check boxes sit 30 apart (y 10 and 40). The bar at y 320 starts 10 below the menu's
// bottom edge (10 + 300 = 310).
const char* const NxUISamples::defaults = R"(<?xml version="1.0" encoding="utf-8" ?>
<data>
    <tab_menu id="tab_menu" x="10" y="10" width="400" height="300">
        <tab id="tab_1" label="$TAB_1"><tooltip text="$TAB_1"/></tab>
        <tab id="tab_2" label="$TAB_2"/>
        <tab id="tab_3" label="$TAB_3"/>
        <tab id="tab_4" label="$TAB_4"/>
        <group id="tab_1">
            <radio_group id="radio_fish" x="10" y="10">
                <param type="string" value="fish"/>
                <radio id="1_fish" label="$FISH_1"><tooltip text="$FISH_1"/></radio>
                <radio id="2_fish" label="$FISH_2"/>
                <radio id="0xff0000_fish" label="$FISH_RED"/>
                <radio id="0x0000ff_fish" label="$FISH_BLUE"/>
            </radio_group>
        </group>
        <group id="tab_2">
            <checkbox id="check_1" label="$MENU_THING_1" x="10" y="10">
                <param type="string" value="thing 1"/>
                <tooltip text="$MENU_THING_1"/>
            </checkbox>
            <checkbox id="check_2" label="$MENU_THING_2" x="10" y="40">
                <param type="string" value="thing 2"/>
            </checkbox>
        </group>
        <group id="tab_3"/>
        <group id="tab_4"/>
    </tab_menu>
    <bar id="bar" x="10" y="320"/>
</data>
)";

// The title's bottom is flushed to the bar's top and then offset by y -10, so it sits 10 above the
// bar and takes the bar's 400 width.
const char* const NxUISamples::loading = R"(<?xml version="1.0" encoding="utf-8" ?>
<data>
    <sprite id="black" color="0xff000000" width="100%" height="100%"/>
    <bar id="bar" width="400" height="20" center_x="true" center_y="true" value="0" min="0" max="100"
         filled_color="0xffffffff" empty_color="0xff404040" border_color="0xffffffff"/>
    <text id="title" text="$LOADING" y="-10" width="bar.width" align="center" size="16">
        <anchor x="bar.left" x-flush="left" y="bar.top" y-flush="bottom"/>
    </text>
</data>
)";

}  // namespace nova
