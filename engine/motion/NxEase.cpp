/*
 * Four ease curves from raw to shaped progress; the sine curves span a quarter turn, PI2 being
 * pi/2.
 */
#include "engine/motion/NxEase.hpp"

#include <cmath>

namespace nova {

// At t = 0.5: -(0.5 - 2) * 0.5 = 0.75.
double NxEase::quadOut(double t) { return -(t - 2) * t; }

double NxEase::sineIn(double t) { return 1 - std::cos(t * PI2); }

double NxEase::sineOut(double t) { return std::sin(t * PI2); }

double NxEase::expoOut(double t) { return 1 - std::pow(2, -10 * t); }

}  // namespace nova
