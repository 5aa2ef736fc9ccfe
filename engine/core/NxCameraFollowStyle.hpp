#pragma once

namespace nova {

/// How a camera follows its target. Only `SCREEN_BY_SCREEN` changes the follow step; the others
/// are carried for the game to read.
enum class NxCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

}  // namespace nova
