// The module's bundle reference is the platform's bundle: bundleEntry and bundleExit hold and let go of it.
#include "codec/base/module_entry.h"
#include "platform/bundle.h"

namespace Korvandel {

void retainBundle(BundleRef bundle) { static_cast<plat::Bundle*>(bundle)->retain(); }

void releaseBundle(BundleRef bundle) { static_cast<plat::Bundle*>(bundle)->release(); }

}  // namespace Korvandel
