#include "tavira/TaviraDelegate.h"
#include "tavira/hal/common/HalMain.h"

// Until the service runs, the game starts at once.
void hal::Main::main(TaviraDelegate* delegate) {
    delegate->startMainGame();
}

void hal::Main::update(float) {}
