/*
 * Lets the user pick a year from a list built by NewYearList, with the generate button enabled
 * only while ChosenYear() is non-zero. Preselect moves the list to a year and re-checks the
 * button. The dialog centres itself on screen each time it is shown.
 */
#include "dialogs/year_dialog.h"

#include "app/creation_log.h"
#include "dialogs/dialog_support.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace duskwheel::ui {

TDlgSelYear::TDlgSelYear(QWidget* parent) : QDialog(parent) {
    NoteWindowCreated("TDlgSelYear");
    setObjectName(QStringLiteral("DlgSelYear"));
    setAttribute(Qt::WA_QuitOnClose, false);

    CBAnnee = NewYearList(this);

    auto* choice = new QHBoxLayout;
    choice->addStretch(1);
    choice->addWidget(CBAnnee);
    choice->addStretch(1);
    AddGenerateButtons(this, choice, GenerateHint(), OKBtn, CancelBtn);
    SetDialogFrame(this, QStringLiteral("Select year"));
    connect(CBAnnee, &QComboBox::currentIndexChanged, this, &TDlgSelYear::UpdateOK);
    // Run once by hand so the button matches the list's starting selection before any index change
    // fires.
    UpdateOK();
}

TDlgSelYear::~TDlgSelYear() = default;

void TDlgSelYear::Preselect(int year) {
    SelectYear(CBAnnee, year);
    UpdateOK();
}

int TDlgSelYear::ChosenYear() const {
    return SelectedYear(CBAnnee);
}

void TDlgSelYear::UpdateOK() {
    OKBtn->setEnabled(ChosenYear() != 0);
}

void TDlgSelYear::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

} // namespace duskwheel::ui
