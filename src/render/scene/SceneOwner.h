#pragma once

#include <memory>

/// Owns a scene object that is freed by its class's Destroy.
template <typename T>
struct SceneDestroyer {
    void operator()(T* object) const { T::Destroy(object); }
};
template <typename T>
using SceneOwner = std::unique_ptr<T, SceneDestroyer<T>>;

/// Owns one reference on a counted scene object.
struct SceneReleaser {
    template <typename T>
    void operator()(T* object) const {
        object->Release();
    }
};
template <typename T>
using SceneRef = std::unique_ptr<T, SceneReleaser>;
