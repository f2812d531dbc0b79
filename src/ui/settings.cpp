/*
 * Creates the Settings dialog, notes its creation and keeps the program state it is handed;
 * RefillConventionList has an empty body.
 */
#include "settings.h"

#include "creation_log.h"

namespace duskwheel::ui {

TFormSettings::TFormSettings(ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    NoteWindowCreated("TFormSettings");
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("Settings"));
}

TFormSettings::~TFormSettings() = default;

void TFormSettings::RefillConventionList() {}

} // namespace duskwheel::ui
