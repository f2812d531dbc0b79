#pragma once
// Convention editor ("Salat times settings"): the parameters of any of the
// nine conventions, shown and stored one convention at a time, and the
// verbose-report switch. Created by the main window's creation handler and
// reused; it changes the conventions in memory only (saving is the
// configuration commands' business).

#include "app/ui_services.h"

#include "astro/high_latitude.h"
#include "state/records.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace duskwheel {
class ProgramState;
}

namespace duskwheel::ui {

class FieldErrors;
class RadioGroup;

class TFormSettings : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 385, kClientHeight = 276;

    TFormSettings(ProgramState& state, UiServices services, QWidget* parent);
    ~TFormSettings() override;

    // data.cfg was read with a matching town count: the convention list shows
    // the nine convention names again.
    void RefillConventionList();

    // Before showing: the convention in use selected and shown, the verbose
    // box as the switch is.
    void Prepare(int convention, bool verbose);

    // A convention's parameters to the controls, and the controls back into
    // a copy of it. Nothing is returned when a field cannot be stored; the
    // reasons are in `errors`.
    void SetFieldsFromConvention(const DuskwheelConfigStruct& convention);
    std::optional<DuskwheelConfigStruct> ConventionFromFields(const DuskwheelConfigStruct& base,
                                                              FieldErrors& errors) const;

  signals:
    // "Modify" stored the verbose switch; the main window ticks its own box
    // to match, which runs its handler.
    void VerboseChosen(bool on);
    // A high-latitude or polar rule was chosen: the state holds it already,
    // the times are to be computed again.
    void RulesChosen();

  private slots:
    void LBConventionChange();
    void ID_ModifyClick();
    void RuleChange();

  private:
    void BuildForm();
    // The rules of every convention (they are the user's, not a convention's).
    void SetFieldsFromRules(const DayRules& rules);
    DayRules RulesFromFields() const;

    ProgramState& state_;
    UiServices services_;
    QComboBox* LBConvention = nullptr;
    QLineEdit* EditSunrise_setAngle = nullptr;
    QLineEdit* EditFajrTwilightAngle = nullptr;
    QLineEdit* EditIshaTwilightAngle = nullptr;
    RadioGroup* RGAsr = nullptr; // 0 Shafi, 1 Hanafi
    QTableWidget* VLEtime2add4salat = nullptr;
    QCheckBox* CBZuhrFixe = nullptr;
    QTimeEdit* TPZuhrFixeHour = nullptr;
    QCheckBox* CBIsha_is_Maghrib = nullptr;
    QLineEdit* EditIsha_is_Maghrib_plus = nullptr;
    QCheckBox* CBVerbose = nullptr;
    QComboBox* CBHighLatitude = nullptr; // kHighLatitudeRules, in order
    QComboBox* CBPolarRule = nullptr;    // kPolarRules, in order
    QLabel* LabelHighLatitude = nullptr; // what the rules chosen do
    QPushButton* ID_Modify = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* LabelStatus = nullptr; // what the last "Modify" did
};

// The editors' convention lists: the nine names, index order; a convention
// without a name shows its index. The chosen entry stays chosen.
void FillConventionList(QComboBox& list, const ProgramState& state);

} // namespace duskwheel::ui
