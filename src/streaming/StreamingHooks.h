#pragma once

class SceneObject;

// Points at which a heap that moves its blocks would keep track of them. This heap never does, so they do nothing.

inline void InstanceCreatedHook(SceneObject* /*object*/) {}
inline void InstanceDestroyedHook(SceneObject* /*object*/) {}

/// `slot` is the address of a pointer into a block that could move.
inline void PointerSlot_Register(const void* /*slot*/, int /*category*/, bool /*flag*/) {}
inline void PointerSlot_Unregister(const void* /*slot*/, int /*category*/) {}
