/*
 * Shows a page in a text view, taken from plain text, a local file or a network fetch, and emits
 * PageShown once the page is in place. Every show increments navigation_, and each fetch carries
 * the number it started with, so a late reply to an earlier request is dropped. OpenHelpPage first
 * offers the help page to the user's own program. It falls back to this window, or to a notice
 * when the file is missing.
 */
#include "browser.h"

#include "creation_log.h"
#include "dialog_support.h"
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

TFormBrowser::TFormBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Recorded so that the order in which windows are built can be checked.
    NoteWindowCreated("TFormBrowser");
    setObjectName(QStringLiteral("FormBrowser"));
    setWindowTitle(QStringLiteral("Calendrier"));
    // Closing this window alone leaves the program running.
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

// Resizes on every call, so each kind of page brings its own size even when the window is already
// open; raise brings it in front of the others.
void TFormBrowser::Present(QSize size) {
    resize(size);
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
    // The number this request owns; the callback compares it with navigation_ when the reply
    // arrives.
    const quint64 navigation = ++navigation_;
    address_ = address;
    // Counts network loads only; ShowText and ShowFile leave it alone.
    ++loads_;
    if (network_ == nullptr) {
        // Created on first use and reused for every later fetch; it has this window as parent, so
        // it is freed with it.
        network_ = new QNetworkAccessManager(this);
    }
    // Shown until the reply replaces it. If the reply turns out stale, a newer page has already
    // replaced this text.
    WebBrowser1->setPlainText(tr("Loading %1 ...").arg(address.toDisplayString()));
    Present(size);
    net::FetchPage(
        *network_, address, kTimeoutMs, this, [this, navigation](const net::FetchedPage& page) {
            if (navigation != navigation_) {
                return; // the window has moved on to another page
            }
            // Every outcome ends with text in the view followed by PageShown. Only Page uses the
            // server's body, as HTML when IsHtml says so and as plain text otherwise.
            switch (page.outcome) {
            case net::FetchedPage::Outcome::Page:
                if (page.IsHtml()) {
                    WebBrowser1->setHtml(page.Text());
                } else {
                    WebBrowser1->setPlainText(page.Text());
                }
                break;
            case net::FetchedPage::Outcome::HttpError:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: the server answered "
                                             "with the error %2 %3.")
                                              .arg(page.url.toDisplayString())
                                              .arg(page.httpStatus)
                                              .arg(page.reason));
                break;
            case net::FetchedPage::Outcome::TimedOut:
                WebBrowser1->setPlainText(
                    tr("The page %1 could not be shown: the server did not answer within %2 s.")
                        .arg(page.url.toDisplayString())
                        .arg(page.timeoutMs / 1000.0));
                break;
            case net::FetchedPage::Outcome::NoNetwork:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: %2.")
                                              .arg(page.url.toDisplayString(), page.reason));
                break;
            case net::FetchedPage::Outcome::TooLarge:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: it is larger than "
                                             "%2 bytes.")
                                              .arg(page.url.toDisplayString())
                                              .arg(net::kMaxPageBytes));
                break;
            case net::FetchedPage::Outcome::TooManyRedirects:
                WebBrowser1->setPlainText(tr("The page %1 could not be shown: too many redirects.")
                                              .arg(page.url.toDisplayString()));
                break;
            }
            emit PageShown();
        });
}

void TFormBrowser::ShowFile(const QString& path, QSize size) {
    ++navigation_;
    address_ = QUrl::fromLocalFile(path);
    // The file's own folder as search path lets the page's relative images and links resolve
    // beside it.
    WebBrowser1->setSearchPaths({QFileInfo(path).absolutePath()});
    WebBrowser1->setSource(address_, QTextDocument::HtmlResource);
    Present(size);
    emit PageShown();
}

void TFormBrowser::PlaceBeside(const QWidget* window) {
    // A null window leaves this one where it is.
    if (window != nullptr) {
        move(PositionBeside(*this, *window));
    }
}

QString TFormBrowser::PageText() const {
    return WebBrowser1->toPlainText();
}

QString HelpPagePath(const UiServices& services) {
    return QDir(services.SharedDir()).filePath(QStringLiteral("help/help.html"));
}

// Returns true only when the user's program took the page; both fallbacks return false even though
// this window then shows something.
bool OpenHelpPage(const UiServices& services, TFormBrowser& browser) {
    const QString path = HelpPagePath(services);
    if (!QFileInfo::exists(path)) {
        // The missing-file notice goes to this window, with the file's path in native form.
        browser.ShowText(QUrl::fromLocalFile(path),
                         QObject::tr("The help page %1 is missing: reinstalling the program "
                                     "puts it back.")
                             .arg(QDir::toNativeSeparators(path)),
                         TFormBrowser::kVersionSize);
        return false;
    }
    if (services.OpenDocument(path)) {
        return true;
    }
    // No program accepted the file, so it is rendered here instead.
    browser.ShowFile(path, TFormBrowser::kHelpSize);
    return false;
}

} // namespace duskwheel::ui
