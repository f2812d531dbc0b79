/*
 * Creates the Qibla window as a top-level widget of its own, logs its creation and keeps it from
 * ending the program when it closes.
 */
#include "kibla.h"

#include "creation_log.h"

namespace duskwheel::ui {

TFormKibla::TFormKibla(ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    NoteWindowCreated("TFormKibla");
    setObjectName(QStringLiteral("FormKibla"));
    setWindowTitle(QStringLiteral("Qibla direction"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

TFormKibla::~TFormKibla() = default;

} // namespace duskwheel::ui
