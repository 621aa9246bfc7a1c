// Helpers for pixel tests: a port's pixels as a text mask to compare with a literal one, the box that holds a
// drawing's ink, and PNG snapshots in the build tree (build/snapshots/<name>.png) for a person to look at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/port.h"

namespace ossra::test {

constexpr uint32_t kWhitePixel = 0xFFFFFFFF;  // 0xRRGGBBAA as Port::pixel answers

// One line per row of `area`, each ending in '\n': '#' where the pixel differs from `background`, '.' elsewhere.
std::string ink_mask(const plat::Port& port, const plat::Rect& area, uint32_t background = kWhitePixel);

// The smallest rectangle holding every pixel of `area` that differs from `background`; empty when none does.
plat::Rect ink_bounds(const plat::Port& port, const plat::Rect& area, uint32_t background = kWhitePixel);

// How many pixels of `a` differ from those of `b` (the fourth byte not compared); b's pixel for a's (0, 0) is at
// `at`. -1 when `a` does not fit into `b` there.
int differing_pixels(const plat::Port& a, const plat::Port& b, plat::Point at = {});

// A copy of the port's pixels (its drawing settings are not copied).
std::unique_ptr<plat::Port> copy_of(const plat::Port& port);

// Writes the port to the snapshot folder as <name>.png and answers the path (empty when it could not).
std::string write_snapshot(const plat::Port& port, const std::string& name);

}  // namespace ossra::test
