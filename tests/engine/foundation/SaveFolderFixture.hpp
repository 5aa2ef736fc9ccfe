/*
 * Gives each save-file test a fresh environment. SetUp makes a new per-user root folder in the
 * temp directory and clears the NxSharedObject registry. It also resets Application, fills in its
 * meta names and points its storage base at the folder. Finally it routes Trace messages into
 * traces, remembering the previous trace function. TearDown undoes these steps and deletes the
 * folder. The helpers build paths under the folder, write and read whole files, and search the
 * captured messages.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NxSharedObject.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Trace.hpp"

namespace nova::test {

/// Each test gets its own per-user root, a clean registry of open save files (as a fresh process
/// has) and the trace output captured in `traces`.
class SaveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a counter that grows across tests keeps folders apart within one run
        // and between test processes running at once.
        static int counter = 0;
        base = std::filesystem::temp_directory_path() /
               ("nova-save-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears anything left under the same name by an earlier run.
        std::filesystem::remove_all(base);
        NxSharedObject::forgetAll();
        aster::Application::reset();
        aster::Application::meta().company = "Vaskor";
        aster::Application::meta().file = "TibboPlim";
        aster::Application::setStorageBase(base);
        // Kept so TearDown can restore it; the new lambda captures this and must not outlive the
        // fixture.
        previousTrace = aster::Trace::current();
        aster::Trace::set([this](const std::string& message) { traces.push_back(message); });
    }
    void TearDown() override {
        NxSharedObject::forgetAll();
        aster::Application::reset();
        aster::Trace::set(previousTrace);
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    [[nodiscard]] std::string at(const std::string& relative) const { return (base / relative).string(); }

    static void writeFile(const std::string& path, const std::string& text) {
        // Parent folders are created first so the stream can open a path in a folder that does not
        // exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the test reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        // Binary mode keeps the bytes as they are; a file that cannot be opened yields an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A substring match against every captured message.
    [[nodiscard]] bool traced(const std::string& part) const {
        for (const auto& message : traces)
            if (message.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path base;
    aster::Trace::Function previousTrace;
    std::vector<std::string> traces;
};

}  // namespace nova::test
