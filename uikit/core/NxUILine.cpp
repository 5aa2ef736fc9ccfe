/*
 * Draws a bar by tinting a 2 x 2 white image and scaling it. Each setter stores its value and
 * calls refresh, so a size change and its hit box always move together.
 */
#include "uikit/core/NxUILine.hpp"

namespace nova {

std::shared_ptr<NxUILine> NxUILine::create(int32_t X, int32_t Y, LineAxis Axis, double Length, double Thickness,
                                           NxColor Color) {
    std::shared_ptr<NxUILine> made(new NxUILine());
    made->initSprite(X, Y, std::nullopt);
    made->makeGraphic(2, 2, 0xFFFFFFFF);
    made->set_color(Color);
    made->set_axis(Axis);
    made->set_length(Length);
    made->set_thickness(Thickness);
    return made;
}

void NxUILine::refresh() {
    if (axis == LineAxis::HORIZONTAL) {
        // The scale is half of each size because the image is 2 pixels on a side. For example,
        // length 100 and thickness 4 give a scale of 50 x 2, which draws a 100 x 4 bar.
        scale->set(length * 0.5, thickness * 0.5);
    } else {
        scale->set(thickness * 0.5, length * 0.5);
    }
    updateHitbox();
}

LineAxis NxUILine::set_axis(LineAxis value) {
    axis = value;
    refresh();
    return value;
}

double NxUILine::set_length(double value) {
    length = value;
    refresh();
    return value;
}

double NxUILine::set_thickness(double value) {
    thickness = value;
    refresh();
    return value;
}

void NxUILine::resize(double w, double h) {
    if (axis == LineAxis::HORIZONTAL) {
        set_length(w);
        set_thickness(h);
    } else {
        set_length(h);
        set_thickness(w);
    }
}

}  // namespace nova
