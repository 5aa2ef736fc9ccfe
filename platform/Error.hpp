#pragma once

#include <stdexcept>
#include <string>

namespace aster {

/// Every failure of the platform layer: bad arguments, missing back-end, unusable state.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace aster
