#pragma once
// The program's browser window: the page of a web location lookup, the
// update check's page and, where no program for HTML files can be started,
// the help page. Created hidden at start-up; closing it only hides it. Pages
// are shown as rich or plain text, never run: no script, no plug-in.

#include "app/ui_services.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QTextBrowser;

namespace duskwheel::ui {

class TFormBrowser : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kLookupSize{400, 590};
    static constexpr QSize kVersionSize{400, 390};
    static constexpr QSize kHelpSize{640, 680};

    explicit TFormBrowser(QWidget* parent = nullptr);
    ~TFormBrowser() override;

    // A page already fetched (a lookup's answer), shown as its text.
    void ShowText(const QUrl& address, const QString& text, QSize size);
    // Fetches the page and shows it when it comes; asked again while the
    // window shows, it loads the page anew. Returns at once.
    void Navigate(const QUrl& address, QSize size);
    // A local HTML file, its links and pictures found beside it, at the
    // anchor `section` when one is named.
    void ShowFile(const QString& path, QSize size, const QString& section = {});

    // Shown from now on beside `window` where the screen has room (not over
    // it), when it opens; open already, it stays where the user has it.
    void PlaceBeside(const QWidget* window);

    QUrl Address() const { return address_; }
    QString PageText() const;            // the text of what is shown
    int Loads() const { return loads_; } // pages asked of the network so far

  signals:
    void PageShown(); // a page, or the reason there is none, is now shown

  private:
    void Present(QSize size);
    void NameAfterPage(); // the caption says what is shown

    QTextBrowser* WebBrowser1 = nullptr;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<const QWidget> anchor_; // the window it opens beside
    QUrl address_;
    int loads_ = 0;
    quint64 navigation_ = 0; // only the last page asked for is shown
};

// F1 and the town window's "Help": the help page (help/help.html among the
// program's shared files: beside it, or ../share/duskwheel when installed) opened with the user's
// program for HTML files; where none can be started, or the page is missing, the browser window
// shows it or says so. True when the user's program took it.
bool OpenHelpPage(const UiServices& services, TFormBrowser& browser);

// The help page at `section` in a window of `window`'s own, beside it: usable
// while `window` is modal, and above it. The same window each time.
// The browser window named `name` that belongs to `window`, made on first
// use: usable while `window` is modal, and kept above it.
TFormBrowser& BrowserOver(QWidget& window, const QString& name);
TFormBrowser& ShowHelpOver(const UiServices& services, QWidget& window, const QString& section);

// The help page's full path.
QString HelpPagePath(const UiServices& services);

} // namespace duskwheel::ui
