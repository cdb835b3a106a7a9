#pragma once

class CPhysical;

/// How a body's move is divided, so that it cannot jump over anything thin.
struct SubStepPlan {
    static constexpr int kMaxCount = 255;

    int count = 1;                  ///< Places tested along the move, the last one included.
    bool tryWholeMoveFirst = false; ///< A vehicle that travels less than its own size, so one test may do.
    bool doubleElasticity = false;  ///< A fast ped other than the player bounces twice as much.
};

/// For the body's present speeds and the present time step.
SubStepPlan PlanSubSteps(const CPhysical& body);
