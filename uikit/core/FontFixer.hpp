#pragma once

#include <map>
#include <memory>
#include <string>

namespace nova {

/// Remembers, for every font file the toolkit resolved, the font's internal name, so that a
/// font known only by that name (as a text field reports it) leads back to its file.
class FontFixer {
public:
    FontFixer() = delete;

    /// Creates the map when there is none; entries live for the whole run.
    static void init();
    /// Registers an existing, loadable font asset under its name (the font's own name when
    /// empty) and returns `fix` of the file; the file unchanged otherwise. A known name gives
    /// its stored path.
    static std::string add(const std::string& file, const std::string& name = "");
    /// The stored path of a name without ".ttf"; anything else unchanged.
    [[nodiscard]] static std::string fix(const std::string& str);

    static std::unique_ptr<std::map<std::string, std::string>> name2File;
};

}  // namespace nova
