// Runs build/bin/ac3host (its path comes in as AC3HOST) as a user runs it, for the tests of its commands.
#pragma once

#include "tests/support/oracle.h"

#include <string>

struct Outcome {
    int status;
    std::string out;  // stdout and stderr together
};

inline const std::string kAc3host = AC3HOST;

inline Outcome ac3host(const std::string& arguments) {
    Outcome run;
    run.out = ossra::test::run_command(ossra::test::quoted(kAc3host) + " " + arguments + " 2>&1", &run.status);
    return run;
}
