/*
 * Holds the trace function in a function-local static that starts out writing each message and a
 * newline to standard error.
 */
#include "platform/app/Trace.hpp"

#include <cstdio>

namespace aster {

namespace {
Trace::Function& slot() {
    static Trace::Function function = [](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
    };
    return function;
}
}  // namespace

Trace::Function Trace::current() { return slot(); }

void Trace::set(Function function) { slot() = std::move(function); }

void Trace::trace(const std::string& message) {
    // Setting an empty function silences tracing instead of making each call throw
    // bad_function_call.
    if (slot()) slot()(message);
}

}  // namespace aster
