/*
 * Returns a name-table entry by 0-based index, or a shared empty string when the index falls
 * outside.
 */
#include "astro/observer.h"

namespace duskwheel {

const std::string& NameAt(std::span<const std::string> table, int i) {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string empty;
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) {
        return empty;
    }
    return table[static_cast<std::size_t>(i)];
}

} // namespace duskwheel
