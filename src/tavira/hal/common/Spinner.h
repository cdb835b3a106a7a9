// The toolkit's busy indicator: it turns for its whole life and is shown and hidden with alpha.
#pragma once

#include "tavira/hal/common/View.h"

namespace hal {

class Spinner : public View {
public:
    Spinner();
    ~Spinner() override;

    const char* getClassName() override;

private:
    staticCount<Spinner> instanceCount;
};

} // namespace hal
