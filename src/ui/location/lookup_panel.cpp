/*
 * Builds the request row and the answer label, and sends one request at a time through client_.
 * "Set Request" keeps both the fields it read and the text it made from them. "Request Server"
 * sends those fields while the edit box still shows exactly that text, and sends the typed text
 * once it differs. The answer comes back to Finish, which re-enables the button, reports the page
 * or the failure, stores the result in LocationPanels, and shows the page in the browser window
 * when one is linked.
 */
#include "location/lookup_panel.h"

#include "reports/browser_window.h"
#include "text.h"

#include "astro/report_sink.h"
#include "config/ini_settings.h"
#include "location/coordinate_search.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace duskwheel::ui {

namespace {

// The tooltip and status tip carry the same text, so the hint appears on hover and in a status
// bar.
void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace

LookupPanel::LookupPanel(LocationPanels& panels, const IniSettings& settings, ReportSink& report,
                         LookupPanelLinks links, QWidget* parent)
    : QWidget(parent), panels_(panels), settings_(settings), report_(report),
      links_(std::move(links)), client_(this) {
    setObjectName(QStringLiteral("LookupPanel"));
    ButtonGenereRequette = new QPushButton(QStringLiteral("Set Request"), this);
    ButtonGenereRequette->setObjectName(QStringLiteral("ButtonGenereRequette"));
    SetHint(ButtonGenereRequette, QStringLiteral("Set request from above Country and Town names"));
    EditRequest = new QLineEdit(this);
    EditRequest->setObjectName(QStringLiteral("EditRequest"));
    SetHint(EditRequest, QStringLiteral("Request sentence to submit to the lookup service"));
    ButtonMAJ = new QPushButton(QStringLiteral("Request Server"), this);
    ButtonMAJ->setObjectName(QStringLiteral("ButtonMAJ"));
    SetHint(ButtonMAJ, QStringLiteral("Submit request"));
    LabelAnswer = new QLabel(this);
    LabelAnswer->setObjectName(QStringLiteral("LabelAnswer"));
    LabelAnswer->setWordWrap(true);
    LabelAnswer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelAnswer->setTextFormat(Qt::PlainText);
    LabelAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Three lines of the explained answer without the panel growing.
    LabelAnswer->setMinimumHeight(3 * fontMetrics().lineSpacing() + 4);
    // The Ignored horizontal policy lets a long answer wrap instead of widening the panel.
    LabelAnswer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetHint(LabelAnswer, QStringLiteral("Lookup service answer"));
    ButtonUseAnswer = new QPushButton(QStringLiteral("Use Answer"), this);
    ButtonUseAnswer->setObjectName(QStringLiteral("ButtonUseAnswer"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(ButtonGenereRequette, 0, 0);
    grid->addWidget(EditRequest, 0, 1);
    grid->addWidget(ButtonMAJ, 1, 0);
    // The answer spans rows 1 to 3 of column 1, beside "Request Server" and "Use Answer"; row 3
    // takes the spare height.
    grid->addWidget(LabelAnswer, 1, 1, 3, 1);
    grid->addWidget(ButtonUseAnswer, 2, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    connect(ButtonGenereRequette, &QPushButton::clicked, this,
            &LookupPanel::ButtonGenereRequetteClick);
    connect(ButtonMAJ, &QPushButton::clicked, this, &LookupPanel::ButtonMAJClick);
    connect(ButtonUseAnswer, &QPushButton::clicked, this, &LookupPanel::ButtonUseAnswerClick);
    // The GPS panel's "Read" fills the same pending answer.
    panels_.WatchPendingAnswer([panel = QPointer<LookupPanel>(this)] {
        if (panel) {
            panel->ShowUseAnswerState();
        }
    });
    // Shows whatever answer text and pending answer LocationPanels already holds.
    ShowAnswer();
}

LookupPanel::~LookupPanel() = default;

void LookupPanel::ShowAnswer() {
    LabelAnswer->setText(FromLatin1(panels_.LookupLabel()));
    ShowUseAnswerState();
}

void LookupPanel::ShowUseAnswerState() {
    const bool ready = panels_.HasPendingAnswer();
    ButtonUseAnswer->setEnabled(ready);
    SetHint(ButtonUseAnswer,
            ready ? QStringLiteral("Use  extracted answer, extract data and update town "
                                   "longitude and latitude")
                  : QStringLiteral("No answer to use yet: request the server, or read a GPS fix"));
}

void LookupPanel::ButtonGenereRequetteClick() {
    // Without a requestFromFields link the click does nothing, and any earlier built request
    // stays.
    if (links_.requestFromFields) {
        builtRequest_ = links_.requestFromFields();
        builtText_ = FromLatin1(LookupRequestText(*builtRequest_));
        EditRequest->setText(builtText_);
        EditRequest->setCursorPosition(0); // the country and town in sight, not the numbers
    }
}

LookupQuery LookupPanel::QueryToSend() const {
    // The comparison is by exact text, so any edit, even one space, sends the typed text instead.
    // With no built request, the typed text is always sent.
    if (builtRequest_ && EditRequest->text() == builtText_) {
        return LookupQuery::FromFields(*builtRequest_);
    }
    return LookupQuery::Typed(ToLatin1(EditRequest->text()));
}

void LookupPanel::ButtonMAJClick() {
    // A click while a request is out is ignored; the button also stays disabled until Finish.
    if (client_.Busy()) {
        return;
    }
    if (links_.switchReportOn) {
        links_.switchReportOn();
    }
    ButtonMAJ->setEnabled(false);
    window()->setCursor(Qt::BusyCursor);
    // The service and format are read from settings_ at each send, so a change applies to the next
    // request. Finish runs through the callback.
    client_.Send(settings_.lookupService, settings_.lookupFormat, QueryToSend(),
                 [this](const io::LookupResult& result) { Finish(result); });
}

void LookupPanel::Finish(const io::LookupResult& result) {
    ButtonMAJ->setEnabled(true);
    window()->unsetCursor();
    // A failure goes where the page would: under the heading.
    ReportLookupPage(result.answered ? result.page : result.failure, report_);
    if (result.answered) {
        panels_.ApplyLookupAnswer(result.parsed);
    } else {
        panels_.LookupFailed(result.failure);
    }
    ShowAnswer();
    // The page is skipped when there is no browser link, when the link returns null, or when the
    // request was never sent.
    TFormBrowser* browser = links_.browser ? links_.browser() : nullptr;
    if (result.sent && browser != nullptr) {
        // The browser is placed beside the window only when hidden, so a browser the user has
        // moved stays where it is.
        if (!browser->isVisible()) {
            browser->PlaceBeside(window());
        }
        browser->ShowText(QUrl::fromEncoded(result.address.toLatin1()),
                          FromLatin1(result.answered ? result.page : result.failure),
                          TFormBrowser::kLookupSize);
    }
    // Emitted for answers and failures alike.
    emit LookupFinished();
}

void LookupPanel::ButtonUseAnswerClick() {
    // Without an answer there is nothing to write: never 0 N, 0 E.
    if (panels_.HasPendingAnswer()) {
        emit UseAnswerRequested();
    }
}

} // namespace duskwheel::ui
