#pragma once

#include <string>

namespace nova {

/// One item of a drop-down: the identifier it reports and the text it shows. Both are always
/// present (empty when not given).
struct StrNameLabel {
    std::string name;
    std::string label;
};

}  // namespace nova
