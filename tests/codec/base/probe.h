// A component object that reports its own destruction, for the tests of reference counting.
#pragma once

#include "codec/base/fobject.h"

namespace Korvandel::test {

class Probe : public FObject {
public:
    explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
    ~Probe() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

}  // namespace Korvandel::test
