#pragma once

namespace nova {

/// The graphics cache.
class BitmapFrontEnd {
public:
    /// Empties the cache, persistent graphics included.
    void reset() {}
    /// Drops every graphic that is not persistent and has no user.
    void clearCache() {}
    /// Reloads graphics whose bitmaps were dumped, once the rendering context is back.
    void onContext() {}
    /// Reloads graphics made from assets when the asset libraries change.
    void onAssetsReload() {}
};

}  // namespace nova
