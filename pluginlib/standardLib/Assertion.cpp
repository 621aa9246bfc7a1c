/*
 * Prints the report and flushes it before abort, which may drop buffered output.
 */
#include "pluginlib/standardLib/Assertion.h"

#include <cstdio>
#include <cstdlib>

namespace standardLib {

void failedAssertion(const char* file, unsigned line) {
    std::printf("%s:%u: failed assertion\n", file, line);
    std::fflush(stdout);
    std::abort();
}

}  // namespace standardLib
