#pragma once

namespace nova {

/// Everything that releases what it holds.
class INxDestroyable {
public:
    virtual ~INxDestroyable() = default;
    virtual void destroy() = 0;
};

/// A destroyable object that goes back to its pool.
class INxPooled : public INxDestroyable {
public:
    virtual void put() = 0;
};

/// Marker for every pool.
class INxPool {
public:
    virtual ~INxPool() = default;
};

}  // namespace nova
