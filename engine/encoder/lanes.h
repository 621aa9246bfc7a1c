// A register of W doubles (engine/common/lanes.h), as the encoder's kernels name it.
#pragma once

#include "engine/common/lanes.h"

namespace ossra::enc {

using common::LanesOf;

}  // namespace ossra::enc
