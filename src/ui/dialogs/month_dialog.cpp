/*
 * Asks for a month and a year. The month combo lists the names in order, and the year combo comes
 * from the shared year-list helper. Preselect sets both, ChosenMonth and ChosenYear turn the picks
 * back into numbers, with 0 for none, and UpdateOK keeps Generate enabled only while both are
 * chosen.
 */
#include "dialogs/month_dialog.h"

#include "app/creation_log.h"
#include "dialogs/dialog_support.h"
#include "text.h"

#include "state/names.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <string>

namespace duskwheel::ui {

TDlgSelMounth::TDlgSelMounth(QWidget* parent) : QDialog(parent) {
    NoteWindowCreated("TDlgSelMounth");
    setObjectName(QStringLiteral("DlgSelMounth"));
    setAttribute(Qt::WA_QuitOnClose, false);

    CBMois = new QComboBox(this);
    CBMois->setObjectName(QStringLiteral("CBMois"));
    CBMois->setToolTip(QStringLiteral("Choose the month"));
    for (std::string_view name : names::kMonths) {
        CBMois->addItem(FromLatin1(std::string(name)));
    }
    LimitListRows(CBMois);

    CBAnnee = NewYearList(this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(CBMois, 1);
    choice->addWidget(CBAnnee);
    AddGenerateButtons(this, choice, GenerateHint(), OKBtn, CancelBtn);
    SetDialogFrame(this, QStringLiteral("Select month"));
    connect(CBMois, &QComboBox::currentIndexChanged, this, &TDlgSelMounth::UpdateOK);
    connect(CBAnnee, &QComboBox::currentIndexChanged, this, &TDlgSelMounth::UpdateOK);
    UpdateOK();
}

TDlgSelMounth::~TDlgSelMounth() = default;

void TDlgSelMounth::Preselect(int year, int month) {
    // Month 1 to 12 maps to index 0 to 11; anything else, such as 13, clears the selection and
    // disables Generate.
    CBMois->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
    SelectYear(CBAnnee, year);
    UpdateOK();
}

int TDlgSelMounth::ChosenMonth() const {
    const int index = CBMois->currentIndex();
    // The reverse of Preselect's mapping: index 0 gives 1, and -1 gives 0.
    return index >= 0 && index < 12 ? index + 1 : 0;
}

int TDlgSelMounth::ChosenYear() const {
    return SelectedYear(CBAnnee);
}

void TDlgSelMounth::UpdateOK() {
    OKBtn->setEnabled(ChosenMonth() != 0 && ChosenYear() != 0);
}

void TDlgSelMounth::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

} // namespace duskwheel::ui
