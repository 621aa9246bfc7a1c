// Alerts: the stop alert the framework shows with two text lines (alert 1001 and friends).
//
// Sequence: a caller (any thread) calls stopAlert; the installed handler shows or records it and returns.
// The default handler writes one line to stderr and never blocks, so a plug-in inside a command-line host
// never waits for a user. A windowed host or a test installs its own handler with setAlertHandler.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace plat {

using AlertHandler = std::function<void(int16_t alertId, std::string_view text1, std::string_view text2)>;

// Installs a handler for every later alert of the process and returns the previous one (empty for the
// default). An empty handler restores the default. Any thread.
AlertHandler setAlertHandler(AlertHandler handler);

// Shows alert `alertId` with its two parameter texts and returns when the handler returns. Any thread.
void stopAlert(int16_t alertId, std::string_view text1, std::string_view text2);

}  // namespace plat
