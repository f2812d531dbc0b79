/*
 * Asks for a town and a year for the year graph. The town combo's item indexes match the given
 * town list, and the year combo comes from the shared year-list helper. FillTowns and Preselect
 * set the selections, and UpdateOK keeps Generate enabled only while a town and a year are both
 * chosen. ChosenTown and ChosenYear read the picks back.
 */
#include "dialogs/graph_dialog.h"

#include "app/creation_log.h"
#include "dialogs/dialog_support.h"
#include "text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace duskwheel::ui {

TDlgSelGraph::TDlgSelGraph(QWidget* parent) : QDialog(parent) {
    NoteWindowCreated("TDlgSelGraph");
    setObjectName(QStringLiteral("DlgSelGraph"));
    // Closing this dialog does not count toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    CBTowns = new QComboBox(this);
    CBTowns->setObjectName(QStringLiteral("CBTowns"));
    CBTowns->setToolTip(QStringLiteral("Select town from list"));
    LimitListRows(CBTowns);
    // Room for most labels; the open list widens to the longest.
    CBTowns->setMinimumContentsLength(24);
    CBTowns->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    CBAnnee = NewYearList(this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(CBTowns, 1);
    choice->addWidget(CBAnnee);
    AddGenerateButtons(this, choice, QStringLiteral("Draw the year graph"), OKBtn, CancelBtn);
    SetDialogFrame(this, QStringLiteral("G\u00E9n\u00E9ration de graphes"));
    connect(CBTowns, &QComboBox::currentIndexChanged, this, &TDlgSelGraph::UpdateOK);
    connect(CBAnnee, &QComboBox::currentIndexChanged, this, &TDlgSelGraph::UpdateOK);
    UpdateOK();
}

TDlgSelGraph::~TDlgSelGraph() = default;

void TDlgSelGraph::FillTowns(const TownDataArray& towns, int selected) {
    {
        // The blocker silences currentIndexChanged during the clear and refill, so UpdateOK runs
        // once after the block ends.
        const QSignalBlocker block(CBTowns);
        CBTowns->clear();
        for (const TownData& town : towns) {
            CBTowns->addItem(FromLatin1(TownLabel(town)));
        }
        // The non-negative check comes before the unsigned cast, so -1 or any index past the end
        // clears the selection and disables Generate.
        const bool valid = selected >= 0 && static_cast<std::size_t>(selected) < towns.size();
        CBTowns->setCurrentIndex(valid ? selected : -1);
    }
    UpdateOK();
}

void TDlgSelGraph::Preselect(int year) {
    SelectYear(CBAnnee, year);
    UpdateOK();
}

int TDlgSelGraph::ChosenTown() const {
    return CBTowns->currentIndex();
}

int TDlgSelGraph::ChosenYear() const {
    return SelectedYear(CBAnnee);
}

void TDlgSelGraph::UpdateOK() {
    // SelectedYear gives 0 when no year is selected, which keeps Generate disabled.
    OKBtn->setEnabled(ChosenTown() >= 0 && ChosenYear() != 0);
}

void TDlgSelGraph::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base handling each time the dialog is shown.
    CentreOnScreen(this);
}

} // namespace duskwheel::ui
