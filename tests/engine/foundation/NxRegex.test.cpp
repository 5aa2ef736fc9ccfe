/*
 * Tests NxRegex: compiling a pattern with single-letter flags, match from a start offset, and the
 * position, length, group and matched accessors of a match. It also covers test, and replace,
 * which inserts its replacement literally and changes every match only with g. Bad patterns or
 * flags throw NxError with the pattern in the message. The last tests cover subjects with an
 * embedded NUL byte and moved regexes.
 */
#include "engine/foundation/NxRegex.hpp"

#include <gtest/gtest.h>

#include "engine/foundation/NxError.hpp"

using nova::NxError;
using nova::NxRegex;

TEST(NxRegex, CapturesGroupsAndTellsUnsetOnesApart) {
    NxRegex regex("(a)?(b+)(c)?");
    auto found = regex.match("xxbbbc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position(), 2u);
    EXPECT_EQ(found->length(), 4u);
    EXPECT_EQ(found->group(0), "bbbc");
    // Group 1 did not take part in the match, so matched gives false and group gives an empty
    // string.
    EXPECT_FALSE(found->matched(1));
    EXPECT_EQ(found->group(1), "");
    EXPECT_EQ(found->group(2), "bbb");
    EXPECT_TRUE(found->matched(3));
    // An index past the last group behaves like an unset group rather than throwing.
    EXPECT_FALSE(found->matched(9));
    EXPECT_EQ(found->group(9), "");
}

TEST(NxRegex, MatchesFromAStartOffset) {
    NxRegex regex("[0-9]+");
    // Offset 3 skips the "1" at index 1; an offset past the end of "a1" gives no match instead of
    // an error.
    auto found = regex.match("a1b22c333", 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->group(0), "22");
    EXPECT_FALSE(regex.match("a1", 5));
}

TEST(NxRegex, FlagsChangeMatching) {
    EXPECT_TRUE(NxRegex("^abc$", "i").test("AbC"));
    EXPECT_FALSE(NxRegex("^abc$").test("AbC"));
    EXPECT_TRUE(NxRegex("^b$", "m").test("a\nb\nc"));
    EXPECT_FALSE(NxRegex("^b$").test("a\nb\nc"));
    EXPECT_TRUE(NxRegex("a.c", "s").test("a\nc"));
    EXPECT_FALSE(NxRegex("a.c").test("a\nc"));
}

TEST(NxRegex, ReplaceTakesTheReplacementLiterallyAndOnlyOnceWithoutG) {
    struct Case {
        const char* pattern;
        const char* flags;
        const char* subject;
        const char* replacement;
        const char* result;
    };
    // "$1\\" comes out unchanged, so there is no group substitution. x* with g matches the empty
    // string at every position, including the end, which gives "-a-b-c-". ^a with g replaces only
    // at the start.
    const Case cases[] = {
        {"[ ~%&\\\\;:\"',<>?#]+", "g", "my save", "-", "my-save"},
        {"[ ~%&\\\\;:\"',<>?#]+", "g", "a:?b  c#", "-", "a-b-c-"},
        {"o", "", "foo", "0", "f0o"},
        {"o", "g", "foo", "0", "f00"},
        {"(o)", "g", "foo", "$1\\", "f$1\\$1\\"},
        {"x*", "g", "abc", "-", "-a-b-c-"},
        {"z", "g", "abc", "-", "abc"},
        {"^a", "g", "aaa", "b", "baa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
        EXPECT_EQ(NxRegex(c.pattern, c.flags).replace(c.subject, c.replacement), c.result);
    }
}

TEST(NxRegex, BadPatternsAndFlagsRaiseNxError) {
    EXPECT_THROW(NxRegex("(unclosed"), NxError);
    EXPECT_THROW(NxRegex("[z-a]"), NxError);
    EXPECT_THROW(NxRegex("a", "q"), NxError);
    try {
        NxRegex bad("a{2,1}");
        FAIL() << "compiled";
    } catch (const NxError& error) {
        // The NxError message has to contain the offending pattern text.
        EXPECT_NE(std::string(error.what()).find("a{2,1}"), std::string::npos);
    }
}

TEST(NxRegex, MatchesBytesPastAnEmbeddedNul) {
    NxRegex regex("b$");
    // The string_view has an explicit length of 3, so the byte after the NUL is still searched and
    // b$ finds it.
    EXPECT_TRUE(regex.test(std::string_view("a\0b", 3)));
}

TEST(NxRegex, MovedRegexKeepsWorking) {
    NxRegex first("b+");
    NxRegex second = std::move(first);
    EXPECT_EQ(second.match("abbc")->group(0), "bb");
    NxRegex third("x");
    // Move assignment replaces the compiled "x"; the moved-in pattern has to be the one that
    // matches.
    third = std::move(second);
    EXPECT_TRUE(third.test("bb"));
}
