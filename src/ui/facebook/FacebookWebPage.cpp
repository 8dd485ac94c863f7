#include "ui/facebook/FacebookWebPage.h"

namespace qv {

FacebookWebPage::FacebookWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

QWebEnginePage* FacebookWebPage::createWindow(WebWindowType type) {
    Q_UNUSED(type);
    auto* catcher = new FacebookWebPage(profile(), this);
    catcher->setCatcher(true);
    catcher->setNewWindowHandler(m_newWindowHandler);
    return catcher;
}

bool FacebookWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!m_catcher)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // The window was only wanted for its address; it goes once the address is known.
    if (m_newWindowHandler)
        m_newWindowHandler(url);
    deleteLater();
    return false;
}

} // namespace qv
