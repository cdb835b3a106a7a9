#pragma once

namespace sample {

class Bundle;

void AddMenuPictures(Bundle& bundle);

} // namespace sample
