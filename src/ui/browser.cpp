#include "browser.h"

#include "creation_log.h"

namespace duskwheel::ui {

TFormBrowser::TFormBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    NoteWindowCreated("TFormBrowser");
    setObjectName(QStringLiteral("FormBrowser"));
    setWindowTitle(QStringLiteral("Browser"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

TFormBrowser::~TFormBrowser() = default;

} // namespace duskwheel::ui
