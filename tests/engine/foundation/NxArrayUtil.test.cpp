/*
 * Tests check NxArrayUtil's vector helpers by their visible results. clearArray empties a vector
 * in place and hands back the same vector or pointer, and can reach into nested shared vectors.
 * equals compares two vectors, whose element types may differ, first by length and then element by
 * element. setLength cuts a vector down but never grows it.
 */
#include "engine/foundation/NxArrayUtil.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nova {
namespace {

using Inner = std::shared_ptr<std::vector<int>>;

// Both overloads are checked: the reference form returns the vector it was given, and the pointer
// form returns the very same pointer.
TEST(NxArrayUtil, ClearArrayEmptiesInPlaceAndReturnsTheSameArray) {
    std::vector<int> array{1, 2, 3};
    auto* data = &array;
    EXPECT_EQ(&NxArrayUtil::clearArray(array), data);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(NxArrayUtil::clearArray(data), data);
}

TEST(NxArrayUtil, ClearArrayOfAMissingArrayIsMissing) {
    // A null pointer comes back as null even with the recursive flag set.
    EXPECT_EQ(NxArrayUtil::clearArray(static_cast<std::vector<int>*>(nullptr), true), nullptr);
}

// The outer vector holds a shared vector, which in turn holds a shared int vector and a null
// element.
TEST(NxArrayUtil, RecursiveClearEmptiesSharedInnerArrays) {
    auto inner = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    auto deeper = std::make_shared<std::vector<Inner>>(std::vector<Inner>{inner, nullptr});
    std::vector<std::shared_ptr<std::vector<Inner>>> outer{deeper};

    // With the flag false, only the top vector is emptied; the shared vectors below keep their two
    // elements each.
    NxArrayUtil::clearArray(outer, false);
    EXPECT_TRUE(outer.empty());
    EXPECT_EQ(deeper->size(), 2u);
    EXPECT_EQ(inner->size(), 2u);

    outer.push_back(deeper);
    // With the flag true, the clear follows the shared pointers through every level and passes
    // over the null element.
    NxArrayUtil::clearArray(outer, true);
    EXPECT_TRUE(outer.empty());
    EXPECT_TRUE(deeper->empty());
    EXPECT_TRUE(inner->empty());
}

TEST(NxArrayUtil, ClearArrayRemovesFromTheEnd) {
    std::vector<std::string> released;
    struct Tracked {
        std::vector<std::string>* log;
        std::string name;
        ~Tracked() { log->push_back(name); }
    };
    std::vector<std::shared_ptr<Tracked>> array;
    for (const char* name : {"a", "b", "c"})
        array.push_back(std::make_shared<Tracked>(Tracked{&released, name}));
    // make_shared copies each Tracked temporary, and destroying those temporaries has already
    // logged every name, so the log is reset to keep only what clearArray releases.
    released.clear();  // the temporaries above
    NxArrayUtil::clearArray(array);
    EXPECT_EQ(released, (std::vector<std::string>{"c", "b", "a"}));
}

// A plain == between unsigned and int would turn -1 into 4294967295 and call the two equal, so the
// last expectation needs a comparison by true numeric value. A vector<bool> holding true, false
// must not equal the ints 1, 0.
TEST(NxArrayUtil, EqualsComparesLengthsThenElements) {
    const std::vector<int> ints{1, 2};
    const std::vector<double> doubles{1, 2.0};
    const std::vector<double> other{1, 2.5};
    const std::vector<int> longer{1, 2, 3};
    const std::vector<int> empty;
    const std::vector<bool> flags{true, false};

    EXPECT_TRUE(NxArrayUtil::equals(ints, doubles));
    EXPECT_FALSE(NxArrayUtil::equals(ints, other));
    EXPECT_FALSE(NxArrayUtil::equals(ints, longer));
    EXPECT_FALSE(NxArrayUtil::equals(longer, ints));
    EXPECT_TRUE(NxArrayUtil::equals(empty, std::vector<std::string>{}));
    EXPECT_FALSE(NxArrayUtil::equals(std::vector<int>{1, 0}, flags));
    EXPECT_TRUE(
        NxArrayUtil::equals(std::vector<unsigned>{4000000000u}, std::vector<long long>{4000000000LL}));
    EXPECT_FALSE(NxArrayUtil::equals(std::vector<unsigned>{4294967295u}, std::vector<int>{-1}));
}

// Two null pointers are equal, and a null pointer never equals even an empty vector.
TEST(NxArrayUtil, EqualsTreatsMissingArrays) {
    const std::vector<int> empty;
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(NxArrayUtil::equals(missing, missing));
    EXPECT_FALSE(NxArrayUtil::equals(&empty, missing));
    EXPECT_FALSE(NxArrayUtil::equals(missing, &empty));
    EXPECT_TRUE(NxArrayUtil::equals(&empty, &empty));
}

// Texts compare by content, even against const char*. Shared pointers compare by the object they
// point at, so two separate ints holding 1 differ.
TEST(NxArrayUtil, EqualsComparesTextByContentAndObjectsByIdentity) {
    EXPECT_TRUE(NxArrayUtil::equals(std::vector<std::string>{"ab"},
                                    std::vector<std::string>{std::string("a") + "b"}));
    EXPECT_TRUE(NxArrayUtil::equals(std::vector<std::string>{"ab"}, std::vector<const char*>{"ab"}));

    auto one = std::make_shared<int>(1);
    auto twin = std::make_shared<int>(1);
    using Objects = std::vector<std::shared_ptr<int>>;
    EXPECT_TRUE(NxArrayUtil::equals(Objects{one, nullptr}, Objects{one, nullptr}));
    EXPECT_FALSE(NxArrayUtil::equals(Objects{one}, Objects{twin}));

    EXPECT_FALSE(NxArrayUtil::equals(std::vector<std::string>{"1"}, std::vector<int>{1}));
}

// A length above the size, or a negative one, leaves the vector as it is. For example, 7 keeps the
// five elements rather than padding them.
TEST(NxArrayUtil, SetLengthOnlyShortens) {
    struct Case {
        int32_t length;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {2, {1, 2}}, {0, {}}, {5, {1, 2, 3, 4, 5}}, {7, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<int> array{1, 2, 3, 4, 5};
        EXPECT_EQ(&NxArrayUtil::setLength(array, c.length), &array);
        EXPECT_EQ(array, c.expected);
    }
}

}  // namespace
}  // namespace nova
