#pragma once
// What data.cfg held of the conventions and towns when the program last read
// or wrote it, so that the end of the run can tell whether the user changed
// them since. Values are compared, not clicks: a change typed back to what it
// was is no change. The selection and the verbose switch are left out: they
// follow the user's day, not the data the user keeps.

#include "state/records.h"

#include <span>
#include <string>

namespace duskwheel {

using ConventionTable = std::span<const DuskwheelConfigStruct, kConventionCount>;

class SavedConfig {
  public:
    // Before any reading: the shipped conventions and no town, as a new state is.
    SavedConfig();

    void Remember(ConventionTable conventions, const TownDataArray& towns);
    bool Differs(ConventionTable conventions, const TownDataArray& towns) const;

  private:
    std::string text_; // as the writer would put them in data.cfg
};

} // namespace duskwheel
