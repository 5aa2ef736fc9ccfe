// libFuzzer entry for the reply bodies of the score service and the itch store.
// ServiceReplyFuzzDriver.cpp feeds it generated replies.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/ServiceReplyProperty.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto problem = game::fuzz::checkServiceReply(body)) {
        std::fprintf(stderr, "%s\nreply: %s\n", problem->c_str(), body.c_str());
        std::abort();
    }
    return 0;
}
