#pragma once

#include "world/Dummy.h"

/// The dummy of a movable or breakable object.
class CDummyObject : public CDummy {};
