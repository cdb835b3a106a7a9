#pragma once

class SceneElementGroup;
class SceneObject;

// Points at which a heap that moves its blocks would keep track of them. This heap never does, so they do nothing.

inline void InstanceCreatedHook(SceneObject* /*object*/) {}
inline void InstanceDestroyedHook(SceneObject* /*object*/) {}
inline void ElementGroupCreatedHook(SceneElementGroup* /*group*/) {}
inline void ElementGroupDestroyedHook(SceneElementGroup* /*group*/) {}
// For a group that lives in a relocatable image.
inline void ElementGroupRegisterHook(SceneElementGroup* /*group*/) {}
inline void ElementGroupUnregisterHook(SceneElementGroup* /*group*/) {}

/// `slot` is the address of a pointer into a block that could move.
inline void PointerSlot_Register(const void* /*slot*/, int /*category*/, bool /*flag*/) {}
inline void PointerSlot_Unregister(const void* /*slot*/, int /*category*/) {}
