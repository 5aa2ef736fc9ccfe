/*
 * Checks that Md5::hex gives fixed lowercase digests for several inputs, including a three-byte
 * string built with an explicit length so its embedded null byte is kept.
 */
#include "platform/net/Md5.hpp"

#include <gtest/gtest.h>

namespace aster {
namespace {

TEST(Md5, GivesTheKnownDigestsInLowercaseHex) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& [data, digest] : cases) {
        EXPECT_EQ(Md5::hex(data), digest);
    }
}

}  // namespace
}  // namespace aster
