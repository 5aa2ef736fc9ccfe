#pragma once

#include <functional>
#include <string>

namespace aster {

/// The program's trace output: standard error unless replaced.
class Trace {
public:
    using Function = std::function<void(const std::string&)>;

    /// The trace function in force now.
    [[nodiscard]] static Function current();
    static void set(Function function);
    static void trace(const std::string& message);
};

}  // namespace aster
