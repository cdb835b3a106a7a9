/*
 * Keeps the frame's controller states in one list that is replaced as a whole, and merges two
 * states value by value.
 */
#include "desktop/Controller.h"

#include <algorithm>
#include <cmath>

namespace Desktop {
namespace {

std::vector<ControllerState> gControllers;

// A tie keeps `a`, so -0.5 merged with 0.5 stays -0.5.
float FartherFromRest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

} // namespace

void ControllerState::Merge(const ControllerState& other) {
    std::transform(buttons.begin(), buttons.end(), other.buttons.begin(), buttons.begin(), FartherFromRest);
    std::transform(axes.begin(), axes.end(), other.axes.begin(), axes.begin(), FartherFromRest);
}

const std::vector<ControllerState>& GetControllers() {
    return gControllers;
}

void SetControllers(std::vector<ControllerState> controllers) {
    gControllers = std::move(controllers);
}

} // namespace Desktop
