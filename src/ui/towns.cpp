/*
 * Creates the Towns dialog, notes its creation and keeps references to the program state and ini
 * settings it is handed; RefillConventionList has an empty body.
 */
#include "towns.h"

#include "creation_log.h"

namespace duskwheel::ui {

TFormTowns::TFormTowns(ProgramState& state, IniSettings& settings, QWidget* parent)
    : QDialog(parent), state_(state), settings_(settings) {
    NoteWindowCreated("TFormTowns");
    setObjectName(QStringLiteral("FormTowns"));
    setWindowTitle(QStringLiteral("Towns"));
}

TFormTowns::~TFormTowns() = default;

void TFormTowns::RefillConventionList() {}

} // namespace duskwheel::ui
