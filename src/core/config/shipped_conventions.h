#pragma once
// The nine conventions the program ships with, as values. A data.cfg that
// lacks the lines of a convention (an empty file, a file of towns written by
// hand) leaves that convention as the program started it: with these values
// rather than blank angles, which would put Fajr at sunrise and Isha at
// sunset without a word.

#include "state/records.h"

#include <array>

namespace duskwheel {

// Index i is convention i of the shipped data.cfg, whose lines carry the
// same values.
const std::array<DuskwheelConfigStruct, kConventionCount>& ShippedConventions();

} // namespace duskwheel
