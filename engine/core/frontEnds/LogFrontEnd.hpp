#pragma once

#include "platform/app/Trace.hpp"

namespace nova {

/// Keeps the trace output that was in force when the engine started.
class LogFrontEnd {
public:
    LogFrontEnd() : _standardTraceFunction(aster::Trace::current()) {}

    aster::Trace::Function _standardTraceFunction;
};

}  // namespace nova
