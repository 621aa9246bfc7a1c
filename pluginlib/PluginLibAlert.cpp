/*
 * Raises the framework's stop alert for failed conditions and compares C strings without regard to
 * case. Both comparisons fold characters through one helper, so they order strings alike.
 */
#include "pluginlib/PluginLibAlert.h"

#include <cctype>
#include <string_view>

#include "platform/alert.h"

namespace PluginLib {
namespace {

constexpr int16_t kFrameworkAlert = 1001;
constexpr size_t kAlertTextChars = 255;  // a length-prefixed text holds no more

// The view points into the caller's text without copying it, so that text must live as long as the
// view does.
std::string_view alertText(const char* text) {
    std::string_view view = text != nullptr ? text : "";
    return view.substr(0, kAlertTextChars);
}

// Folded as unsigned (tolower is undefined for negative values), compared as signed bytes.
signed char folded(char c) { return static_cast<signed char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

void messageIfNot(bool condition, const char* message, const char* detail) {
    if (condition) return;
    plat::stopAlert(kFrameworkAlert, alertText(message), alertText(detail != nullptr ? detail : "Assertion"));
}

int _strnicmp(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        signed char ca = folded(a[i]);
        signed char cb = folded(b[i]);
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        // Both characters are equal here, so one zero means both strings have ended; going on
        // would read past their terminators.
        if (ca == 0) return 0;
    }
    return 0;
}

int _stricmp(const char* a, const char* b) {
    for (int i = 0;; ++i) {
        signed char ca = folded(a[i]);
        signed char cb = folded(b[i]);
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        if (ca == 0) return 0;
    }
}

}  // namespace PluginLib
