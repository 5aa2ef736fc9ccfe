#pragma once

#include <string>
#include <vector>

#include "platform/app/Trace.hpp"

namespace aster::test {

/// Takes the program's trace output for its lifetime: every line lands in `lines`.
class TraceRecorder {
public:
    TraceRecorder() : previous(Trace::current()) {
        Trace::set([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceRecorder() { Trace::set(previous); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    std::vector<std::string> lines;

private:
    Trace::Function previous;
};

}  // namespace aster::test
