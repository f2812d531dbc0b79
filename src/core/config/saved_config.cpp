#include "config/saved_config.h"

#include "config/config_file.h"
#include "config/shipped_conventions.h"
#include "state/program_state.h"

namespace duskwheel {

namespace {

// The writer's own text: two states that would write the same file hold the
// same data, whatever precision the doubles carry beyond what is kept.
std::string Text(ConventionTable conventions, const TownDataArray& towns) {
    return SerializeConfig(conventions, towns, 0, 0);
}

} // namespace

SavedConfig::SavedConfig() : text_(Text(ShippedConventions(), {})) {}

void SavedConfig::Remember(ConventionTable conventions, const TownDataArray& towns) {
    text_ = Text(conventions, towns);
}

bool SavedConfig::Differs(ConventionTable conventions, const TownDataArray& towns) const {
    return Text(conventions, towns) != text_;
}

bool ProgramState::HasUnsavedChanges() const {
    return savedConfig_.Differs(Conventions, TownList);
}

} // namespace duskwheel
