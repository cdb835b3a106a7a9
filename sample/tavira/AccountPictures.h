#pragma once

namespace sample {

class Bundle;

/// The account screens' pictures: their atlas, its catalogue and the service's splash, all loose files under
/// "Tavira/", since the account screens run before the game archive is mounted.
void AddAccountPictures(Bundle& bundle);

} // namespace sample
