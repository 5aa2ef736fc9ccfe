/*
 * Checks how Script::load turns a chart file into cues, and how it reports a chart it cannot read.
 * The fixture gives each test its own temporary root with assets/data, clears the asset registry
 * and sends traces into a vector. chart() writes the bytes and registers the default library over
 * that root, so load finds the file as a listed asset. Each table case goes through chart(), then
 * load with its offset, then expectCues, which compares every field in order.
 */
#include "game/script/Script.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"

namespace game {
namespace {

// Expected hold for a field made only of dots; expectCues checks it with isnan because NaN never
// compares equal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Expected hold for a number too large for a double.
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Charts written as files of a "default" library, as the stages read them; traces captured.
class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() {
        aster::Assets::reset();
        // The process id and the test name keep apart the roots of parallel runs and of separate
        // tests.
        root = std::filesystem::temp_directory_path() /
               ("script_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "assets" / "data");
        previousTrace = aster::Trace::current();
        // The sink captures this fixture, so the destructor puts the previous sink back before the
        // fixture goes away.
        aster::Trace::set([this](const std::string& message) { traces.push_back(message); });
    }
    ~ScriptTest() override {
        aster::Trace::set(previousTrace);
        aster::Assets::reset();
        std::filesystem::remove_all(root);
    }

    /// Writes the chart and lists it (and a chart whose file is gone) in the default library.
    std::string chart(const std::string& bytes) {
        const std::string id = "assets/data/chart.txt";
        // Binary mode writes carriage returns exactly as given, which the line-ending cases depend
        // on.
        std::ofstream(root / id, std::ios::binary) << bytes;
        // The second id has no file, which gives the second test a chart that is listed but gone.
        aster::Assets::registerLibrary(
            aster::Assets::DEFAULT_LIBRARY,
            aster::AssetLibrary::fromJson(R"({"assets": [{"id": "assets/data/chart.txt"},
                                                         {"id": "assets/data/gone.txt"}]})",
                                          root.string()));
        return id;
    }

    std::filesystem::path root;
    aster::Trace::Function previousTrace;
    std::vector<std::string> traces;
};

struct Expected {
    int32_t time;
    double hold;
    int32_t tibbo;
    int32_t zidi;
};

void expectCues(const std::vector<Cue>& cues, const std::vector<Expected>& expected) {
    ASSERT_EQ(cues.size(), expected.size());
    for (std::size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues[i].time, expected[i].time);
        if (std::isnan(expected[i].hold)) {
            EXPECT_TRUE(std::isnan(cues[i].hold)) << cues[i].hold;
        } else {
            EXPECT_EQ(cues[i].hold, expected[i].hold);
        }
        EXPECT_EQ(cues[i].tibbo, expected[i].tibbo);
        EXPECT_EQ(cues[i].zidi, expected[i].zidi);
    }
}

TEST_F(ScriptTest, ChartsBecomeCueListsInFileOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t offset;
        std::vector<Expected> cues;
    };
    // A 1 followed by 400 zeros, far past the largest double, so a hold read from it becomes
    // infinity.
    const std::string big = "1" + std::string(400, '0');
    // Times get the offset added, so 3300 with -300 gives 3000. A final carriage return with no
    // line feed drops its line. 2147483647 plus 1 no longer fits in 32 bits, so that line is
    // skipped, while 2147483646 plus 1 is kept.
    const Case cases[] = {
        {"line feeds", "3300 1.2 1 0\n4800 0.8 2 1\n", -300, {{3000, 1.2, 1, 0}, {4500, 0.8, 2, 1}}},
        {"carriage return and line feed", "3300 1.2 1 0\r\n4800 0.8 2 1\r\n", -300,
         {{3000, 1.2, 1, 0}, {4500, 0.8, 2, 1}}},
        {"no line feed after the last line", "3300 1.2 1 0\n4800 0.8 2 1", -300,
         {{3000, 1.2, 1, 0}, {4500, 0.8, 2, 1}}},
        {"no line feed and a carriage return last", "3300 1.2 1 0\r\n4800 0.8 2 1\r", -300, {{3000, 1.2, 1, 0}}},
        {"only one carriage return goes with the line feed", "3300 1 1 0\r\r\n4800 1 1 0\n", 0, {{4800, 1, 1, 0}}},
        {"a lone carriage return does not end a line", "3300 1 1 0\r4800 1 1 0\n", 0, {}},
        {"skipped lines",
         "# chart\n\n4800 0.8 12 1\n4800  0.8 2 1\n4800\t0.8 2 1\n4800 0.8 2 1 \n 4800 0.8 2 1\n-5 1 1 0\n"
         "+5 1 1 0\n4800 1,5 1 0\n4800 0.8 2\n4800 0.8 2 1 x\nabc\n\xD9\xA3\xD9\xA3 1 1 0\n4800 0.8 2 \xD9\xA3\n"
         "5000 1 1 0\n",
         0, {{5000, 1, 1, 0}}},
        {"holds read as their longest number", "1 .5 1 0\n2 1.2.3 1 0\n3 5. 1 0\n4 . 1 0\n5 ... 1 0\n6 2 1 0\n7 " +
             big + " 1 0\n8 0" + big + ".5 1 0\n",
         0,
         {{1, 0.5, 1, 0}, {2, 1.2, 1, 0}, {3, 5, 1, 0}, {4, kNaN, 1, 0}, {5, kNaN, 1, 0}, {6, 2, 1, 0},
          {7, kInf, 1, 0}, {8, kInf, 1, 0}}},
        {"the offset can make times negative", "200 1 0 2\n0 1 1 0\n", -300, {{-100, 1, 0, 2}, {-300, 1, 1, 0}}},
        {"out of order and repeated lines stay", "5000 1 0 0\n4000 1 9 9\n4000 1 9 9\n", 0,
         {{5000, 1, 0, 0}, {4000, 1, 9, 9}, {4000, 1, 9, 9}}},
        {"times beyond 32 bits are skipped", "2147483647 1 1 0\n2147483648 1 1 0\n99999999999999999999 1 1 0\n", -300,
         {{2147483347, 1, 1, 0}}},
        {"times the offset pushes beyond 32 bits are skipped", "2147483647 1 1 0\n2147483646 1 1 0\n", 1,
         {{2147483647, 1, 1, 0}}},
        {"empty", "", -300, {}},
        {"comments only", "time hold tibbo zidi\n# nothing yet\n", -300, {}},
    };
    // Each case rewrites the same chart file before loading it, and traces gather across all
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCues(Script::load(chart(c.bytes), c.offset), c.cues);
    }
    EXPECT_TRUE(traces.empty()) << "lines that do not match are skipped silently";
}

TEST_F(ScriptTest, AMissingOrUnreadableChartIsTracedWithItsPathAndGivesNoCues) {
    (void)chart("3300 1 1 0\n");
    // One path is not listed, one is listed without a file, and one names a library this test
    // never registers.
    for (const std::string path : {"assets/data/none.txt", "assets/data/gone.txt", "music_ss:assets/data/x.txt"}) {
        SCOPED_TRACE(path);
        traces.clear();
        EXPECT_TRUE(Script::load(path, -300).empty());
        // Each failed load gives exactly one trace, and that trace must contain the path.
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find(path), std::string::npos) << traces[0];
    }
}

}  // namespace
}  // namespace game
