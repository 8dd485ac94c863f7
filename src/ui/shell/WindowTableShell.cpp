/*
 * Shows the card table's panels through the window's shared services. A panel widget is first
 * turned into a screen by screenFor, then handed to ScreenNavigation with a place: a board popup,
 * or a popover tied to an anchor. Bubbles and messages go to the popup manager, and tooltip
 * bookkeeping goes to the tooltip manager. The class keeps no state of its own.
 */
#include "ui/shell/WindowTableShell.h"

#include "platform/Localization.h"
#include "shell/QVTooltipManager.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/SettingsSetup.h"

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
        // Adding the panel to the layout makes it a child of this host, so it is deleted along
        // with the host.
        layout->addWidget(content);
    }
    // The fixed size answers for a panel that was deleted while its host still lives.
    QSize sizeHint() const override { return m_content ? m_content->sizeHint() : QSize(320, 200); }

private:
    // Becomes null by itself when the panel is destroyed, which sizeHint relies on.
    QPointer<QWidget> m_content;
};

// A widget that already is a screen is used as it stands; only a bare one gets a host, so screens
// are never nested in a second one.
QVXViewController* screenFor(QWidget* content) {
    if (auto* screen = qobject_cast<QVXViewController*>(content))
        return screen;
    return new PanelHost(content);
}

} // namespace

void WindowTableShell::showPopup(QWidget* content) {
    if (content)
        ScreenNavigation::shared().show(screenFor(content), ScreenPlace::boardPopup());
}

void WindowTableShell::closePopup() {
    QVXPopupManager::sharedManager().closePopup();
}

ActivityToken WindowTableShell::holdActivity() {
    return QVXMainWindowController::wController().holdActivity();
}

void WindowTableShell::handleError(const QString& message) {
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")), message,
                                                   L(QStringLiteral("Close")), {});
}

void WindowTableShell::showPopover(QWidget* content, QWidget* anchor) {
    if (content && anchor)
        ScreenNavigation::shared().show(screenFor(content), ScreenPlace::popover(anchor, false));
}

void WindowTableShell::addBubble(const QString& message, QWidget* anchor, int edge,
                                 std::function<void()> shown) {
    if (!anchor)
        return;
    auto* bubble = new QVXBubbleViewController;
    bubble->setMessage(message);
    // The bubble is fully set up before it is queued, since startBubbles follows at once.
    bubble->setShownHandler(std::move(shown));
    bubble->setCloseCompletion(true);
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    popups.addBubble(bubble, anchor, uint(edge));
    popups.startBubbles();
}

bool WindowTableShell::canShowTooltip(const QString& key) const {
    return QVTooltipManager::sharedInstance().canShowWithTooltip(key);
}

void WindowTableShell::hasShownTooltip(const QString& key) {
    QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
}

qint64 WindowTableShell::finishedDealNumber() const {
    return QVTooltipManager::sharedInstance().finishedDealNumber();
}

void WindowTableShell::showSettingsPopup() {
    // An open popover is closed first, so it does not stay above the settings.
    QVXPopupManager::sharedManager().closePopover();
    // Kept on the popup stack: a page's own popup takes its place and gives it back on closing.
    ScreenNavigation::shared().open(QStringLiteral("QVXSettingsViewController"),
                                    SettingsSetup{.inPopup = true}, ScreenPlace::popup(true));
}

// Compares the class name of the main screen's current content; without a main screen or any
// content the answer is false.
bool WindowTableShell::partnerEndPopupIsCurrent() const {
    const MainScreen* main = mainScreen();
    const QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    return current && current->screenClass() == QLatin1String("QVXPerPairEndDealPopup");
}

} // namespace qv
