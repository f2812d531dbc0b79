#pragma once
// Town editor ("Town coordinate settings"): the town list, one town's fields,
// and the buttons that add, change, delete and save towns and choose the
// town in use. Created by the main window's creation handler and reused; its
// edits change the town list in memory at once, "Select town and Exit"
// leaves the choice to the main window (TFormMain::TownsConfigClick).
//
// Below the fields are the window's two coordinate panels, the web lookup
// and the GPS receiver, each a widget of its own that the window builds. Both
// share the window's pending answer and hand it to the fields through
// UseAnswer(); the GPS panel closes its port when the window closes.

#include "app/ui_services.h"
#include "location/lookup_request.h"

#include "location/coordinate_search.h"
#include "state/records.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace duskwheel {
class ProgramState;
class ReportSink;
struct IniSettings;
} // namespace duskwheel

namespace duskwheel::ui {

class FieldErrors;
class RadioGroup;

class TFormTowns : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 533, kClientHeight = 506;
    // The first item of the "Time zone" field: the town keeps the whole-hour
    // zone and daylight-saving rule of the fields above it.
    static constexpr const char* kFixedOffset = "Fixed offset (fields above)";

    // The panels read the lookup service and the serial line from `ini` at
    // each use and write their report lines to `report`; the web lookup
    // calls `switchReportOn` first, so that its page is seen.
    TFormTowns(ProgramState& state, IniSettings& ini, ReportSink& report, UiServices services,
               std::function<void()> switchReportOn, QWidget* parent);
    ~TFormTowns() override;

    // data.cfg was read with a matching town count: the convention list shows
    // the nine convention names again.
    void RefillConventionList();

    // Before showing: the town list refilled, the town at `selected`
    // chosen and shown. Without a town to show (an empty list, a selection
    // outside it) the fields are empty and only "Add a new town" and "Exit"
    // can be used.
    void Prepare(int selected);
    // The town chosen in the list when the window closed; -1 for none.
    int ChosenTown() const;

    // A town to the fields, and the fields back into a town. Nothing is
    // returned when a field cannot be stored; the reasons are in `errors`.
    void SetFieldsFromTown(const TownData& town);
    std::optional<TownData> TownFromFields(FieldErrors& errors) const;

    // The lookup area's caption names the service the requests go to.
    void ShowLookupService(const QString& service);
    // The fields as the web lookup's "Set Request" reads them.
    LookupRequest RequestFromFields() const;

  public slots:
    // "Use Answer" of either panel: the pending latitude and longitude into
    // their fields, in the user's notation, with their N/S and E/W echo; a
    // country named by the web lookup puts its time zones first in the
    // "Time zone" field, and chooses the zone of a country that has one.
    void UseAnswer();

  signals:
    // The window closes, by any button or its title bar.
    void FormClose();
    // The window was prepared for showing: the panels show their texts again.
    void Opening();
    // "Help" was pressed.
    void HelpRequested();

  protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private slots:
    void CBTownsChange();
    void ButtonAddClick();
    void ButtonModifyClick();
    void ButtonDeleteClick();
    void ButtonSaveTownsClick();
    void EchoHemispheres();
    void CBZoneTownChange();
    void ZoneTyped();

  private:
    void BuildForm();
    void BuildPanels(IniSettings& ini, ReportSink& report, std::function<void()> switchReportOn);
    void FillTownList(int selected);
    void ClearFields();
    void UpdateButtons();
    void FitContent();
    void KeepOnScreen();
    void ShowStatus(const QString& text);
    QString TownInUseText() const;
    bool ConfirmDelete(const TownData& town, bool inUse);
    void PlacePanel(QGroupBox* area, QWidget* panel);
    // The zones of the system's database, each with its offset today, the
    // zones of `countryCode` first; the zone shown stays chosen.
    void FillZoneList(const std::string& countryCode);
    // A zone's item in the list; -1 for none (or the fixed offset).
    int ZoneItem(const std::string& zone) const;
    // The whole-hour fields follow the zone chosen (their closest
    // approximation, for readers of data.cfg that know no zones) and are
    // locked while it is; with the fixed offset they are the user's again.
    void ShowZoneChoice();
    void OfferZonesOf(const std::string& countryCode);
    int ZoneYear() const;

    ProgramState& state_;
    UiServices services_;
    LocationPanels panels_;

    QComboBox* CBTowns = nullptr;
    QComboBox* CBTimeZoneTown = nullptr; // "-12" .. "13"
    RadioGroup* RGDST = nullptr;         // None, Sunday, Friday
    QLineEdit* IDC_latitude = nullptr;
    QComboBox* CBlatitude = nullptr; // "N" / "S", display only
    QLineEdit* IDC_longitude = nullptr;
    QComboBox* CBlongitude = nullptr; // "E" / "W", display only
    QLineEdit* EditCountryName = nullptr;
    QLineEdit* EditTownName = nullptr;
    QComboBox* CBZoneTown = nullptr; // kFixedOffset, then "Asia/Kolkata  UTC+05:30", ...
    QComboBox* LBConvention = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonModify = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSaveTowns = nullptr;
    QPushButton* ID_OK = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QLabel* LabelStatus = nullptr; // the town in use, the outcome of the last button
    QGroupBox* lookupArea_ = nullptr;
    QGroupBox* gpsArea_ = nullptr;
    std::vector<std::string> zoneNames_;
    std::string zoneCountry_; // the country whose zones the list shows first
    QDate zonesFilledOn_;     // the day of the offsets shown
};

} // namespace duskwheel::ui
