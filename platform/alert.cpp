#include "platform/alert.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace plat {
namespace {

std::mutex handlerMutex;
AlertHandler installedHandler;

// One line, so that a log stays readable: line breaks inside the texts become blanks.
void writeAlertLine(int16_t alertId, std::string_view text1, std::string_view text2) {
    std::string line = "alert " + std::to_string(alertId) + ": " + std::string(text1);
    if (!text2.empty()) line += " [" + std::string(text2) + "]";
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace

AlertHandler setAlertHandler(AlertHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex);
    AlertHandler previous = std::move(installedHandler);
    installedHandler = std::move(handler);
    return previous;
}

void stopAlert(int16_t alertId, std::string_view text1, std::string_view text2) {
    AlertHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        handler = installedHandler;
    }
    // Called outside the lock: a handler may itself install another handler.
    if (handler) {
        handler(alertId, text1, text2);
    } else {
        writeAlertLine(alertId, text1, text2);
    }
}

}  // namespace plat
