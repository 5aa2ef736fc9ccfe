#include "game/birthday/BirthdayUtils.hpp"

namespace game {

namespace {
// Months count from 0: 9 is October.
constexpr int32_t kMonth = 9;
constexpr int32_t kDay = 13;
}  // namespace

std::function<aster::LocalDate()> BirthdayUtils::today = aster::LocalClock::today;

bool BirthdayUtils::isBirthday() {
    const aster::LocalDate now = today();
    return now.month == kMonth && now.date == kDay;
}

}  // namespace game
