#pragma once

#include <functional>

#include "platform/app/LocalClock.hpp"

namespace game {

/// Whether today is the title character's birthday.
class BirthdayUtils {
public:
    /// True on 13 October in local time; asked anew at each call.
    [[nodiscard]] static bool isBirthday();

    /// Today's local date; tests set it.
    static std::function<aster::LocalDate()> today;
};

}  // namespace game
