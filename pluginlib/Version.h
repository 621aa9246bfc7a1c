// Version records of the framework and the consistency check made at every plug-in construction: the plug-in
// base must have been built against the signal-processing library it is linked with.
#pragma once

#include <cstdint>

namespace versionInfo {

struct Version {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t build;

    constexpr Version(int32_t y, int32_t m, int32_t d, int32_t b) : year(y), month(m), day(d), build(b) {}
    constexpr bool operator==(const Version& other) const {
        return year == other.year && month == other.month && day == other.day && build == other.build;
    }
};

}  // namespace versionInfo

namespace standardLib {

// One copy in each source file that includes this header: the version that file was built against.
static constexpr versionInfo::Version version{2003, 1, 14, 0};

// The library's own record.
extern const versionInfo::Version libVersion;

bool checkVersions(const versionInfo::Version& v);

}  // namespace standardLib

namespace PluginLib {

// Set, never read.
extern const versionInfo::Version currentVersion;

// Alerts "Please check version: %s" (detail "StandardLib") when the plug-in base's record `own` differs from
// the library's; construction goes on either way.
void checkConsistency(const versionInfo::Version& own);

}  // namespace PluginLib
