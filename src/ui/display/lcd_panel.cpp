/*
 * Creates an empty top-level window, logs its creation, and sets it so that closing it plays no
 * part in quitting.
 */
#include "display/lcd_panel.h"

#include "app/creation_log.h"

namespace duskwheel::ui {

TFormLCD::TFormLCD(QWidget* parent) : QWidget(parent, Qt::Window) {
    NoteWindowCreated("TFormLCD");
    setObjectName(QStringLiteral("FormLCD"));
    setWindowTitle(QStringLiteral("LCD"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

TFormLCD::~TFormLCD() = default;

} // namespace duskwheel::ui
