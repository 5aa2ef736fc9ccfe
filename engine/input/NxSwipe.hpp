#pragma once

namespace nova {

/// A finished swipe of a finger or the mouse; lives for the step in which it ended.
class NxSwipe {};

}  // namespace nova
