#pragma once

#include <memory>
#include <optional>
#include <string>

#include "uikit/core/Anchor.hpp"
#include "uikit/widgets/TooltipStyleDef.hpp"

namespace nova {

/// What one registered widget's tooltip shows, and how.
struct TooltipDef {
    std::string title;
    std::string body;
    /// None: the tooltip manager's default anchor.
    std::shared_ptr<Anchor> anchor;
    /// Completed from the manager's default style before the first show.
    std::shared_ptr<TooltipStyleDef> style;
    /// The widget's own hover delay in seconds; -1 means the manager's. Set at registration
    /// when absent.
    std::optional<double> delay;
    /// The widget moves, so a shown tooltip follows it. Set at registration when absent.
    std::optional<bool> moving;
    /// Set once the manager has completed `style`.
    bool init = false;
};

}  // namespace nova
