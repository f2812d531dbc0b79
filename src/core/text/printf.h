#pragma once
// The C library's printf into a text of whatever length it takes.

#include <string>

namespace duskwheel {

// The numbers follow the current C locale.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

} // namespace duskwheel
