// The Help menu: the help page, the update check and the About box.

#include "main_window/main_window.h"

#include "editors/town_editor.h"
#include "lookup_client.h"
#include "reports/browser_window.h"
#include "text.h"

#include "state/about.h"

#include <QMessageBox>
#include <QUrl>

namespace duskwheel::ui {

namespace {

// The program's browser window; a main window built without one (a test of
// the main window alone) makes its own.
TFormBrowser& BrowserOf(const MainLinks& links, QWidget* owner) {
    if (links.browser != nullptr) {
        return *links.browser;
    }
    if (auto* own = owner->findChild<TFormBrowser*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *own;
    }
    return *new TFormBrowser(owner); // released with the main window
}

} // namespace

void TFormMain::Help2Click() {
    // Asked from the town window, which is modal: the help must be readable
    // while it stays open, and about towns.
    if (towns_ != nullptr && (sender() == towns_ || towns_->isVisible())) {
        ShowHelpOver(services_, *towns_, QStringLiteral("towns"));
        return;
    }
    TFormBrowser& browser = BrowserOf(links_, this);
    browser.PlaceBeside(this);
    OpenHelpPage(services_, browser);
}

void TFormMain::Che1Click() {
    TFormBrowser& browser = BrowserOf(links_, this);
    browser.PlaceBeside(this);
    const std::string& base = ini_.versionService;
    if (base.empty()) {
        // Without a service there is nothing to ask: the window says which
        // version runs and how to name a service.
        browser.ShowText(QUrl(), FromLatin1(NoUpdateServiceText(ToFilePath(iniPath_))),
                         TFormBrowser::kVersionSize);
        return;
    }
    const QUrl url = io::WebAddress(VersionCheckAddress(base));
    if (url.isEmpty()) {
        browser.ShowText(QUrl(),
                         FromLatin1("Duskwheel v" + VersionText() + " is running.\n\n" +
                                    BadUpdateServiceText(base)),
                         TFormBrowser::kVersionSize);
        return;
    }
    browser.Navigate(url, TFormBrowser::kVersionSize);
}

void TFormMain::About1Click() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("About"), FromLatin1(AboutText()),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.exec();
}

} // namespace duskwheel::ui
