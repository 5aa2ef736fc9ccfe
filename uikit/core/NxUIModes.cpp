// The rules that change a built layout: alignment, changes and failure checks.
#include <algorithm>
#include <cmath>

#include "platform/text/StringTools.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/ILabeled.hpp"
#include "uikit/core/IResizable.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

// Each <objects> child holds one comma-separated list of ids. The element's spacing, resize, grow,
// shrink and bounds are read again for every list and applied to that list alone.
void NxUI::_alignThing(const XmlNode& data) {
    // An alignment that cannot say what to align, or along which axis, aligns nothing.
    const auto axis = U::xml_word(data, "axis", {"horizontal", "vertical"}, "axis", "nothing is aligned");
    const auto lists = data.elements("objects");
    if (lists.empty()) {
        U::logAt(data, "<" + data.name() + "> has no <objects>: nothing is aligned", "objects");
        return;
    }
    // Only an empty axis is logged here. Any other word outside the two returns without a message
    // from this method.
    if (axis != "horizontal" && axis != "vertical") {
        if (axis.empty()) U::logAt(data, "<" + data.name() + "> has no axis: nothing is aligned", "axis");
        return;
    }
    for (const auto& objects : lists) {
        const auto ids = StringTools::split(U::xml_str(objects, "value", true), ",");
        for (const auto& id : ids) widgetNamedBy(objects, "value", id);
        const bool vertical = axis == "vertical";
        const std::string target = vertical ? "h" : "w";
        // Spacing is read as an expression against the height on a vertical axis and against the
        // width on a horizontal one. It is -1 when absent.
        const double spacing = _readExpression(data, "spacing", target, U::xml_str(data, "spacing", true), -1);
        const bool resize = U::xml_bool(data, "resize", false);
        const bool grow = U::xml_bool(data, "grow", true);
        const bool shrink = U::xml_bool(data, "shrink", true);
        double start = -1;
        double end = -1;
        if (const auto bounds = data.firstElement("bounds")) {
            const std::string near = vertical ? "top" : "left";
            const std::string far = vertical ? "bottom" : "right";
            start = _readExpression(bounds, near, target, U::xml_str(bounds, near), -1);
            end = _readExpression(bounds, far, target, U::xml_str(bounds, far), -1);
        }
        // Alignment runs only when both bounds are given and the end lies past the start. Without
        // <bounds>, start and end stay -1 and the list is only positioned.
        if (start != -1 && end != -1 && end > start) _doAlign(ids, axis, spacing, resize, {start, end}, grow, shrink);
        // Positioning from an anchor or from x and y runs after any alignment, on every listed id
        // that resolves to a widget.
        if (data.firstElement("anchor") || data.has("x") || data.has("y")) {
            for (const auto& id : ids) {
                if (const auto widget = getAsset(id)) _loadPosition(data, widget);
            }
        }
    }
}

// Places the widgets one after another from bounds.start along the axis. With resize, every widget
// gets one size: the span minus the gaps, shared out equally. Without resize, the widgets keep
// their sizes and the spacing passed in is replaced by the leftover span shared as gaps. For
// example, a span of 300 with widths 50, 50 and 80 gives gaps of 60, so the widgets sit at +0,
// +110 and +220.
void NxUI::_doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                    const AlignBounds& bounds, bool grow, bool shrink) {
    const bool vertical = axis == "vertical";
    const auto n = static_cast<double>(ids.size());
    const double span = bounds.end - bounds.start;
    double sum = 0;
    for (const auto& id : ids) {
        if (const auto widget = getAsset(id)) sum += vertical ? widget->get_height() : widget->get_width();
    }
    double size = 0;
    if (resize) {
        size = n > 0 ? (span - (n - 1) * spacing) / n : 0;
    } else {
        // One widget has no neighbour to keep a gap to.
        spacing = n > 1 ? (span - sum) / (n - 1) : 0;
    }
    // Size and gap are truncated, so the remainder collects at the far end. For example, a span of
    // 300, spacing 10 and 3 widgets give S 93, and 3 x 93 + 2 x 10 = 299 stops one pixel short.
    const double S = U::intPart(size);
    const double G = U::intPart(spacing);

    double pos = bounds.start;
    for (const auto& id : ids) {
        const auto widget = getAsset(id);
        if (!widget) continue;
        double t = 0;
        if (resize) {
            // The step is S even for a widget that is not IResizable or was refused the change, so
            // the pitch stays even.
            t = S;
            if (const auto resizable = std::dynamic_pointer_cast<IResizable>(widget)) {
                // Either axis compares with the size across it, as layouts have always relied on.
                const double current = vertical ? resizable->get_width() : resizable->get_height();
                // A larger size needs grow and a smaller one needs shrink. An equal size always
                // passes.
                const bool allowed = S > current ? grow : (S < current ? shrink : true);
                if (allowed) {
                    if (vertical) {
                        resizable->resize(resizable->get_width(), S);
                    } else {
                        resizable->resize(S, resizable->get_height());
                    }
                }
            }
        } else {
            t = vertical ? widget->get_height() : widget->get_width();
        }
        if (vertical) {
            widget->set_y(pos);
        } else {
            widget->set_x(pos);
        }
        // The gap comes after each widget, so the last widget is followed by an unused gap.
        pos += t + G;
    }
}

// Applies the attributes of a change element to the widget it names. Label, text, width and height
// are acted on, and any other attribute is ignored here. Width and height are gathered and applied
// by one resize after the loop.
void NxUI::_changeThing(const XmlNode& data) {
    const auto widget = widgetNamedBy(data);
    if (!widget) return;
    double newWidth = -1;
    double newHeight = -1;
    for (const auto& [attribute, value] : data.attributes()) {
        if (attribute == "height") {
            newHeight = _loadHeight(data);
        } else if (attribute == "label") {
            // The label is changed only on an ILabeled widget that has a label. The text context
            // defaults to "ui".
            const auto label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, "ui"), true,
                                       U::xml_str(data, "code", true));
            if (const auto labeled = std::dynamic_pointer_cast<ILabeled>(widget)) {
                if (const auto field = labeled->getLabel()) field->set_text(label);
            }
        } else if (attribute == "text") {
            if (const auto text = std::dynamic_pointer_cast<NxUIText>(widget)) {
                text->set_text(getText(U::xml_str(data, "text"), U::xml_str(data, "context", true, "ui"), true,
                                       U::xml_str(data, "code", true)));
            }
        } else if (attribute == "width") {
            newWidth = _loadWidth(data);
        }
    }
    if (const auto resizable = std::dynamic_pointer_cast<IResizable>(widget);
        resizable && (newWidth != -1 || newHeight != -1)) {
        // A side that is not given keeps its current value. For example, width 200 on a 100 x 40
        // widget resizes it to 200 x 40.
        if (newWidth == -1) newWidth = resizable->get_width();
        if (newHeight == -1) newHeight = resizable->get_height();
        resizable->resize(newWidth, newHeight);
    }
    // Params are replaced only when at least one <param> child exists. On an NxUIInputText this
    // also re-adds the "value" record of its current text.
    if (data.firstElement("param")) {
        if (const auto holder = std::dynamic_pointer_cast<IHasParams>(widget)) holder->set_params(_loadParams(data));
    }
}

// Tests the target's width or height against a limit, given as a number or as a percentage of the
// matching screen size. A missing target, a bad value or an unrecognised comparison gives false. A
// property that is not width or height measures 0.
bool NxUI::_checkFailure(const XmlNode& data) {
    const auto widget = getAsset(U::xml_str(data, "target", true));
    if (!widget) return false;
    const auto property = U::xml_word(data, "property", {"w", "width", "h", "height"}, "property",
                                        "0 is measured");
    const bool height = property == "h" || property == "height";
    const bool width = property == "w" || property == "width";
    const double measured = height ? widget->get_height() : (width ? widget->get_width() : 0);

    const auto value = U::xml_str(data, "value", true);
    double limit = 0;
    // A fraction read from a percentage is multiplied by the screen height or width, depending on
    // the property.
    if (const double fraction = U::perc_to_float(value); !std::isnan(fraction)) {
        limit = height ? fraction * screenHeight() : (width ? fraction * screenWidth() : 0);
    } else if (U::isStrNum(value)) {
        limit = U::xml_f(data, "value");
    } else {
        U::logBadValue(data, "value", "number", "the check is false");
        return false;
    }

    const auto compare = U::xml_word(data, "compare", {"<", "<=", "=", "==", ">", ">="}, "comparison",
                                       "the check is false");
    bool holds = false;
    double margin = 0;
    // The margin is how far the check passes by. For example, a measured 80 against "<" 100 holds
    // with a margin of 20. Equality keeps a margin of 0.
    if (compare == "<") {
        holds = measured < limit;
        margin = limit - measured;
    } else if (compare == "<=") {
        holds = measured <= limit;
        margin = limit - measured;
    } else if (compare == "=" || compare == "==") {
        holds = measured == limit;
    } else if (compare == ">") {
        holds = measured > limit;
        margin = measured - limit;
    } else if (compare == ">=") {
        holds = measured >= limit;
        margin = measured - limit;
    }
    // failed_by is left as it was when the check does not hold.
    if (holds) failed_by = margin;
    return holds;
}

}  // namespace nova
