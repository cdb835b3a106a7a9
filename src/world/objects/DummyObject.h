#pragma once

#include "world/Dummy.h"

/// The dummy of a movable or breakable object.
class CDummyObject : public CDummy {
public:
    CDummyObject() = default;
    /// Takes the object's place: its model, level and area, and its render object, if it has one.
    explicit CDummyObject(CObject& object);

    void WriteToImage(cRelocBlobWriter& writer) override;
};
