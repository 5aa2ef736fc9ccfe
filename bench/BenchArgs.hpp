#pragma once
// Command-line reading shared by the benchmark programs: every bad argument ends the program
// with exit code 2 and a message naming the program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace bench {

class BenchArgs {
public:
    BenchArgs(const char* program, int argc, char** argv) : program(program), argc(argc), argv(argv) {}

    /// Moves to the next argument; false after the last.
    bool next() { return ++index < argc; }
    [[nodiscard]] std::string arg() const { return argv[index]; }

    /// The value that follows the current option.
    const char* value(const char* option) {
        if (index + 1 >= argc) fail("%s needs a value", option);
        return argv[++index];
    }

    /// A whole number from 0 to the largest int.
    int whole(const char* text, const char* what) const {
        char* end = nullptr;
        const long number = std::strtol(text, &end, 10);
        if (!text[0] || *end || number < 0 || number > std::numeric_limits<int>::max())
            fail("%s must be a whole number, not \"%s\"", what, text);
        return static_cast<int>(number);
    }

    /// Comma-separated whole numbers.
    std::vector<int> wholeList(const std::string& list, const char* what) const {
        std::vector<int> numbers;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            numbers.push_back(whole(list.substr(start, comma - start).c_str(), what));
            start = comma + 1;
        }
        return numbers;
    }

    [[noreturn]] void unknown() const { fail("unknown argument \"%s\"", argv[index]); }

private:
    template <class... Args>
    [[noreturn]] void fail(const char* format, Args... args) const {
        std::fprintf(stderr, "%s: ", program);
        std::fprintf(stderr, format, args...);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }

    const char* program;
    int argc;
    char** argv;
    int index = 0;
};

}  // namespace bench
