#include "uikit/core/NxUISamples.hpp"

namespace nova {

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

}  // namespace nova
