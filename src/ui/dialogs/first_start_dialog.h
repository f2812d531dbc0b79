#pragma once
// The first start of a user: the program's default town is nobody's in
// particular, so one dialog offers to choose the user's own, from the town
// list or by searching its name through the web lookup, or to keep the
// default. Only the search reaches the network, and only when asked. The
// answer is kept in the user's data.cfg, which exists from then on: the
// dialog never comes back.

#include "config/file_locations.h"
#include "config/ini_settings.h"
#include "state/records.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace duskwheel {
class ProgramState;
}

namespace duskwheel::io {
class LookupClient;
struct LookupResult;
struct LookupTiming;
} // namespace duskwheel::io

namespace duskwheel::ui {

class TFormMain;
struct UiServices;

// Whether this run is a user's first: files kept per user and no data.cfg of
// theirs yet (read before the defaults are copied in). A portable folder or
// a folder named on the command line is never a first start: it comes with
// its own data.cfg.
bool IsFirstStart(const FileLocations& where);

struct FirstTownChoice {
    enum class Kind {
        Keep,     // the default town stays
        FromList, // town `index` of the list
        Found,    // `town`, found by the search, added to the list
    };
    Kind kind = Kind::Keep;
    int index = -1;
    TownData town;
};

class TFormFirstTown : public QDialog {
    Q_OBJECT

  public:
    TFormFirstTown(const ProgramState& state, const IniSettings& ini, QWidget* parent);
    ~TFormFirstTown() override;

    // What the user chose; Keep until "Use this town" is pressed.
    const FirstTownChoice& Choice() const { return choice_; }
    void SetTiming(const io::LookupTiming& timing);

  signals:
    void SearchFinished(); // a search's answer, or its failure, is shown

  private slots:
    void ButtonSearchClick();
    void ButtonUseClick();
    void FollowChoice();

  private:
    void Finish(const io::LookupResult& result);
    // The town the search found, with the fields as they stand; a reason in
    // `problem` when it cannot be one.
    TownData FoundTown(QString& problem) const;

    const ProgramState& state_;
    IniSettings ini_;
    std::unique_ptr<io::LookupClient> client_;
    FirstTownChoice choice_;
    bool found_ = false;
    double foundLatitude_ = 0, foundLongitude_ = 0;

    QRadioButton* RBList = nullptr;
    QComboBox* CBTowns = nullptr;
    QRadioButton* RBSearch = nullptr;
    QLineEdit* EditCountry = nullptr;
    QLineEdit* EditTown = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QLabel* LabelFound = nullptr;
    QSpinBox* SpinTimeZone = nullptr;
    QComboBox* CBDST = nullptr;
    QComboBox* CBConvention = nullptr;
    QPushButton* ButtonUse = nullptr;
    QPushButton* ButtonKeep = nullptr;
};

// Makes the choice the town in use and writes data.cfg, so that it stays
// chosen. False, and the user told through the state's host, when data.cfg
// could not be written.
bool ApplyFirstTown(ProgramState& state, const FirstTownChoice& choice);

// Shows the dialog over the main window without waiting for it (a start-up
// run by a script is never held up by it); once answered, the choice is
// applied and the main window and, at the next tick, the detached display
// show the town's day.
TFormFirstTown* OfferFirstTown(TFormMain& main, const UiServices& services);

} // namespace duskwheel::ui
