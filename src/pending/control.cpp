/*
 * The highlight request returns at once and changes nothing.
 */
#include "control/touch/TouchscreenControls.h"

void TouchscreenControls::StartHelpHighlight() {}
