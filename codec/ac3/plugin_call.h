// Every call from the module into an effect plug-in goes through pluginCall: an exception leaving the plug-in
// must not unwind through the module and the host, so it is swallowed and reads as the answer 0 (a null
// record, a failed processing call, a missing chunk).
#pragma once

#include <type_traits>

template <class Call>
auto pluginCall(Call&& call) noexcept -> decltype(call()) {
    using Answer = decltype(call());
    try {
        if constexpr (std::is_void_v<Answer>) {
            call();
        } else {
            return call();
        }
    } catch (...) {}
    if constexpr (!std::is_void_v<Answer>) return Answer{};
}
