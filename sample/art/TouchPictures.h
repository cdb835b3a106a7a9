#pragma once

namespace sample {

class Bundle;

/// The on-screen controls, and the icons that help texts show.
void AddTouchPictures(Bundle& bundle);

} // namespace sample
