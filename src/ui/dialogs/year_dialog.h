#pragma once
// Year dialog of the HTML year calendar.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace duskwheel::ui {

class TDlgSelYear : public QDialog {
    Q_OBJECT

  public:
    explicit TDlgSelYear(QWidget* parent = nullptr);
    ~TDlgSelYear() override;

    // The picked date's year, or no selection when the list lacks it.
    void Preselect(int year);
    // The year chosen, or 0 when none is.
    int ChosenYear() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // "Generate" only with a year chosen.
    void UpdateOK();

    QComboBox* CBAnnee = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace duskwheel::ui
