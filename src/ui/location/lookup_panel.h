#pragma once
// The town window's web location lookup: "Set Request" builds the request
// from the town's fields, "Request Server" sends it once and waits for the
// answer without holding the window up, the label explains the answer, and
// "Use Answer" asks the town window to copy the pending answer (shared with
// the GPS panel) into its latitude and longitude fields. A plain widget the
// town window places in its lookup group; the answer's texts and the pending
// answer are the `LocationPanels` value the town window owns.

#include "lookup_client.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace duskwheel {
class LocationPanels;
class ReportSink;
struct IniSettings;
} // namespace duskwheel

namespace duskwheel::ui {

class TFormBrowser;

// What the panel needs of the windows around it.
struct LookupPanelLinks {
    // The town window's fields as "Set Request" reads them: country, town,
    // time zone (list index - 12), DST rule index, convention index.
    std::function<LookupRequest()> requestFromFields;
    // Ticks the main window's "Verbose" box, as the user would.
    std::function<void()> switchReportOn;
    // The window that shows the answer page; null: the page is not shown.
    std::function<TFormBrowser*()> browser;
};

class LookupPanel : public QWidget {
    Q_OBJECT

  public:
    // `settings` gives the service and its format at each request (the
    // values the program last read or wrote); the report lines go to
    // `report` whatever the verbose switch says.
    LookupPanel(LocationPanels& panels, const IniSettings& settings, ReportSink& report,
                LookupPanelLinks links, QWidget* parent = nullptr);
    ~LookupPanel() override;

    // The answer label again from the pending texts (the window reopened),
    // and "Use Answer" enabled only when there is an answer to use.
    void ShowAnswer();
    // Shorter waits for the tests.
    void SetTiming(io::LookupTiming timing) { client_.SetTiming(timing); }

  public slots:
    void ButtonGenereRequetteClick();
    void ButtonMAJClick();
    void ButtonUseAnswerClick();

  signals:
    // "Use Answer": the town window copies the pending answer into its fields.
    void UseAnswerRequested();
    // A request sent by "Request Server" has come back (answer or failure).
    void LookupFinished();

  private:
    void Finish(const io::LookupResult& result);
    void ShowUseAnswerState();
    // What "Request Server" sends: the fields "Set Request" took while the
    // field still shows their text, else the text the user typed.
    LookupQuery QueryToSend() const;

    LocationPanels& panels_;
    const IniSettings& settings_;
    ReportSink& report_;
    LookupPanelLinks links_;
    io::LookupClient client_;
    std::optional<LookupRequest> builtRequest_;
    QString builtText_;

    QPushButton* ButtonGenereRequette = nullptr;
    QLineEdit* EditRequest = nullptr;
    QPushButton* ButtonMAJ = nullptr;
    QLabel* LabelAnswer = nullptr;
    QPushButton* ButtonUseAnswer = nullptr;
};

} // namespace duskwheel::ui
