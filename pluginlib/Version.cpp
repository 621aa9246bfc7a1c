/*
 * Compares a plug-in base's version record with the library's and reports a difference through the
 * framework alert.
 */
#include "pluginlib/Version.h"

#include <cstdio>

#include "pluginlib/PluginLibAlert.h"

namespace standardLib {

// Takes this source file's own copy of the header constant, which fixes the version the library
// was compiled with.
const versionInfo::Version libVersion = version;

bool checkVersions(const versionInfo::Version& v) { return libVersion == v; }

}  // namespace standardLib

namespace PluginLib {

const versionInfo::Version currentVersion{2003, 2, 28, 0};

void checkConsistency(const versionInfo::Version& own) {
    char versionText[64];
    std::snprintf(versionText, sizeof(versionText), "%d. %d. %d. %d", static_cast<int>(own.year),
                  static_cast<int>(own.month), static_cast<int>(own.day), static_cast<int>(own.build));
    char message[128];
    std::snprintf(message, sizeof(message), "Please check version: %s", versionText);
    // The text is built even when the versions agree; messageIfNot then shows nothing.
    messageIfNot(standardLib::checkVersions(own), message, "StandardLib");
}

}  // namespace PluginLib
