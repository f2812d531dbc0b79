/*
 * Shows pages in a top-level window built on a QTextBrowser (fetched web pages, plain text and
 * local HTML files) and opens the help page. ShowText, Navigate and ShowFile each bump the
 * navigation counter, record the address, set the content and call Present, which sizes and places
 * the window. ShowText and ShowFile emit PageShown at once. Navigate emits it only when its reply
 * arrives, and drops a reply once a later request has moved the counter on. The free functions
 * find help/help.html in the shared directory, report it missing, hand it to the user's program or
 * show it in a child browser of a modal window.
 */
#include "reports/browser_window.h"

#include "app/creation_log.h"
#include "dialogs/dialog_support.h"
#include "lookup_client.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace duskwheel::ui {

namespace {

// A page the network has not delivered by then is reported as timed out.
constexpr int kTimeoutMs = 15000;

} // namespace

// Qt::Window makes it a window of its own despite the parent. Clearing WA_QuitOnClose keeps it out
// of the quit-when-the-last-window-closes rule.
TFormBrowser::TFormBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    NoteWindowCreated("TFormBrowser");
    setObjectName(QStringLiteral("FormBrowser"));
    setWindowTitle(QStringLiteral("Calendrier"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links to other sites go to the user's own browser; the help page's
    // links within itself stay here.
    WebBrowser1->setOpenExternalLinks(true);
    layout->addWidget(WebBrowser1);
    resize(kLookupSize);
}

TFormBrowser::~TFormBrowser() = default;

// The anchor counts only while the window is hidden. Once it is visible, the window keeps its
// current position and is only resized and fitted to its own screen.
void TFormBrowser::Present(QSize size) {
    NameAfterPage();
    // Whole on the screen it opens on, however small that is: opening, beside
    // the window it was asked from; open already, where the user put it.
    const QWidget* anchor = isVisible() ? nullptr : anchor_.data();
    const QScreen* screen = anchor != nullptr ? anchor->screen() : this->screen();
    if (screen == nullptr) {
        resize(size);
    } else {
        // FrameSizeFor gives the outer frame needed for a client area of `size`. The frame is
        // measured on the anchor when there is one.
        const QSize frame = FrameSizeFor(*this, size, anchor != nullptr ? *anchor : *this);
        const QRect avail = screen->availableGeometry();
        const QRect placed = anchor != nullptr
                                 ? FrameBeside(frame, anchor->frameGeometry(), avail)
                                 : FrameWithin(QRect(frameGeometry().topLeft(), frame), avail);
        // The placed frame may be smaller than the frame asked for, and the client area shrinks by
        // the same amount. Example: a size of 640x680, a frame of 650x710 and a placed frame of
        // 650x600 give a client area of 640x570.
        resize(size - (frame - placed.size()));
        move(placed.topLeft());
    }
    show();
    raise();
}

void TFormBrowser::ShowText(const QUrl& address, const QString& text, QSize size) {
    ++navigation_; // a page still loading no longer replaces this one
    address_ = address;
    WebBrowser1->setPlainText(text);
    Present(size);
    emit PageShown();
}

void TFormBrowser::Navigate(const QUrl& address, QSize size) {
    // Captured by the callback so that it can tell whether a later request has superseded this
    // one.
    const quint64 navigation = ++navigation_;
    address_ = address;
    // Counted at request time, whether or not a reply ever arrives.
    ++loads_;
    if (network_ == nullptr) {
        // Made on first use and owned by the window, so each fetch reuses one manager.
        network_ = new QNetworkAccessManager(this);
    }
    // A placeholder stays on screen until the reply comes, so the window opens at once.
    WebBrowser1->setPlainText(tr("Loading %1 ...").arg(address.toDisplayString()));
    Present(size);
    io::FetchPage(
        *network_, address, kTimeoutMs, this, [this, navigation](const io::FetchedPage& page) {
            if (navigation != navigation_) {
                return; // the window has moved on to another page
            }
            switch (page.outcome) {
            case io::FetchedPage::Outcome::Page:
                // HTML replies are laid out as rich text; any other type is shown verbatim.
                if (page.IsHtml()) {
                    WebBrowser1->setHtml(page.Text());
                } else {
                    WebBrowser1->setPlainText(page.Text());
                }
                break;
            case io::FetchedPage::Outcome::HttpError:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: the server answered "
                                             "with the error %2 %3.")
                                              .arg(page.url.toDisplayString())
                                              .arg(page.httpStatus)
                                              .arg(page.reason));
                break;
            case io::FetchedPage::Outcome::TimedOut:
                WebBrowser1->setPlainText(
                    tr("The page %1 could not be shown: the server did not answer within %2 s.")
                        .arg(page.url.toDisplayString())
                        .arg(page.timeoutMs / 1000.0));
                break;
            case io::FetchedPage::Outcome::NoNetwork:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: %2.")
                                              .arg(page.url.toDisplayString(), page.reason));
                break;
            case io::FetchedPage::Outcome::TooLarge:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: it is larger than "
                                             "%2 bytes.")
                                              .arg(page.url.toDisplayString())
                                              .arg(io::kMaxPageBytes));
                break;
            case io::FetchedPage::Outcome::TooManyRedirects:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: too many redirects.")
                                              .arg(page.url.toDisplayString()));
                break;
            }
            // Run again after the content changes, because the caption depends on the new
            // document's title.
            NameAfterPage();
            emit PageShown();
        });
}

void TFormBrowser::ShowFile(const QString& path, QSize size, const QString& section) {
    ++navigation_;
    address_ = QUrl::fromLocalFile(path);
    // Relative links and pictures in the file resolve against its own folder.
    WebBrowser1->setSearchPaths({QFileInfo(path).absolutePath()});
    WebBrowser1->setSource(address_, QTextDocument::HtmlResource);
    Present(size);
    if (!section.isEmpty()) {
        // Once shown: the place of a heading depends on the width laid out.
        WebBrowser1->scrollToAnchor(section);
    }
    emit PageShown();
}

void TFormBrowser::PlaceBeside(const QWidget* window) {
    anchor_ = window;
}

// The title is used when the page has one. Otherwise a local file gives its file name, and a
// remote address loses its query, fragment and user info. With neither, the caption is just
// "Duskwheel".
void TFormBrowser::NameAfterPage() {
    // What the page calls itself, else where it comes from.
    QString name = WebBrowser1->documentTitle().simplified();
    if (name.isEmpty() && !address_.isEmpty()) {
        name = address_.isLocalFile()
                   ? QFileInfo(address_.toLocalFile()).fileName()
                   : address_.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment |
                                              QUrl::RemoveUserInfo);
    }
    setWindowTitle(name.isEmpty() ? QStringLiteral("Duskwheel")
                                  : name + QStringLiteral(" - Duskwheel"));
}

QString TFormBrowser::PageText() const {
    return WebBrowser1->toPlainText();
}

QString HelpPagePath(const UiServices& services) {
    return QDir(services.SharedDir()).filePath(QStringLiteral("help/help.html"));
}

namespace {

// Returns true only when it has shown the missing-file note. False means the file exists and
// nothing has been shown yet.
bool ShowMissingHelp(const QString& path, TFormBrowser& browser) {
    if (QFileInfo::exists(path)) {
        return false;
    }
    browser.ShowText(QUrl::fromLocalFile(path),
                     QObject::tr("The help page %1 is missing: reinstalling the program "
                                 "puts it back.")
                         .arg(QDir::toNativeSeparators(path)),
                     TFormBrowser::kVersionSize);
    return true;
}

} // namespace

// Returns false both when the page is missing and when it is shown in this window. Only the user's
// program taking it gives true.
bool OpenHelpPage(const UiServices& services, TFormBrowser& browser) {
    const QString path = HelpPagePath(services);
    if (ShowMissingHelp(path, browser)) {
        return false;
    }
    if (services.OpenDocument(path)) {
        return true;
    }
    browser.ShowFile(path, TFormBrowser::kHelpSize);
    return false;
}

// The search is by object name among direct children only. Each window therefore gets one browser
// per name, reused on later calls.
TFormBrowser& BrowserOver(QWidget& window, const QString& name) {
    // A window of the modal window's own is the one kind the modal window
    // leaves usable, and it stays above it.
    auto* browser = window.findChild<TFormBrowser*>(name, Qt::FindDirectChildrenOnly);
    if (browser == nullptr) {
        browser = new TFormBrowser(&window);
        browser->setObjectName(name);
    }
    return *browser;
}

TFormBrowser& ShowHelpOver(const UiServices& services, QWidget& window, const QString& section) {
    // The user's own browser would neither open at the section reliably nor
    // be placed beside the modal window.
    TFormBrowser* help = &BrowserOver(window, QStringLiteral("FormHelp"));
    help->PlaceBeside(&window);
    const QString path = HelpPagePath(services);
    if (!ShowMissingHelp(path, *help)) {
        help->ShowFile(path, TFormBrowser::kHelpSize, section);
    }
    // Focus moves even when the window was already open behind the modal one.
    help->activateWindow();
    return *help;
}

} // namespace duskwheel::ui
