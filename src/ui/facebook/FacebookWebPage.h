#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

namespace qv {

// The page of the Facebook window. A page that asks for a new window gets a short-lived one whose
// first navigation is handed to newWindowHandler instead of opening anything.
class FacebookWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using NewWindowHandler = std::function<void(const QUrl& url)>;

    FacebookWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    void setNewWindowHandler(NewWindowHandler handler) { m_newWindowHandler = std::move(handler); }
    // A page that only catches the address it is sent to.
    void setCatcher(bool catcher) { m_catcher = catcher; }

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    NewWindowHandler m_newWindowHandler;
    bool m_catcher = false;
};

} // namespace qv
