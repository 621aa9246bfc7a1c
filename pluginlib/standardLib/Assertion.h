// Internal consistency failures of the signal-processing library: programming errors only. The report names
// the source and line and ends the process.
#pragma once

namespace standardLib {

[[noreturn]] void failedAssertion(const char* file, unsigned line);

}  // namespace standardLib
