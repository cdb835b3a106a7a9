#include "tavira/TaviraServices.h"

namespace {
TvTitleSecretProvider* gTitleSecretProvider = nullptr;
}

void TaviraServices::setTitleSecretProvider(TvTitleSecretProvider* provider) {
    gTitleSecretProvider = provider;
}

TvTitleSecretProvider* TaviraServices::getTitleSecretProvider() {
    return gTitleSecretProvider;
}
