/*
 * Routes what the table's panels ask for to the window: popups, popovers and error messages go to
 * the shared popup manager, the activity overlay to the main window controller. A panel that is
 * not already a screen is wrapped in one on the way. Null content, or a popover without an anchor,
 * is ignored.
 */
#include "ui/table/WindowTableShell.h"

#include "platform/Localization.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXViewController.h"

#include <QVBoxLayout>

namespace qv {

namespace {

// Panels are plain widgets; the window's popup road takes screens, so a bare panel gets a screen
// around it that sizes itself by the panel.
class PanelHost : public QVXViewController {
public:
    explicit PanelHost(QWidget* content)
        : m_content(content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout reparents the panel to this host, so the panel is destroyed with it.
        layout->addWidget(content);
    }
    QSize sizeHint() const override { return m_content ? m_content->sizeHint() : QSize(320, 200); }

private:
    // Turns null if the panel is destroyed before its host; sizeHint() then falls back to 320 by
    // 200.
    QPointer<QWidget> m_content;
};

QVXViewController* screenFor(QWidget* content) {
    // A panel that is a screen already goes through as it is; a second host would only nest it.
    if (auto* screen = qobject_cast<QVXViewController*>(content))
        return screen;
    return new PanelHost(content);
}

} // namespace

void WindowTableShell::showPopup(QWidget* content) {
    if (content)
        QVXPopupManager::sharedManager().showPopupOnCenterBoard(screenFor(content));
}

void WindowTableShell::closePopup() {
    QVXPopupManager::sharedManager().closePopup();
}

void WindowTableShell::showActivityIndicator() {
    QVXMainWindowController::wController().showActivityIndicator();
}

void WindowTableShell::hideActivityIndicator() {
    QVXMainWindowController::wController().hideActivityIndicator();
}

void WindowTableShell::handleError(const QString& message) {
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")), message,
                                                   L(QStringLiteral("Close")), {});
}

void WindowTableShell::showPopover(QWidget* content, QWidget* anchor) {
    if (content && anchor)
        QVXPopupManager::sharedManager().showPopover(screenFor(content), anchor, false);
}

} // namespace qv
