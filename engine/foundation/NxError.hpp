#pragma once

#include <stdexcept>
#include <string>

namespace nova {

/// A failure raised by the engine; `what()` is the exact message callers and tests rely on.
class NxError : public std::runtime_error {
public:
    explicit NxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace nova
