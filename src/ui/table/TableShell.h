#pragma once

#include "platform/ActivityToken.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qv {

// What the table's panels ask of the window around them: popups, the activity overlay, errors,
// tooltip bubbles and their bookkeeping. The shell installs it; without one the panels only do
// their own part.
class TableShell {
public:
    virtual ~TableShell() = default;

    virtual void showPopup(QWidget* /*content*/) {}
    virtual void closePopup() {}
    // A counted hold on the window's activity overlay.
    virtual ActivityToken holdActivity() { return {}; }
    virtual void handleError(const QString& /*message*/) {}
    // A bubble with message next to anchor, then the queue starts; `shown` runs when it comes on
    // screen.
    virtual void addBubble(const QString& /*message*/, QWidget* /*anchor*/, int /*edge*/,
                           std::function<void()> /*shown*/) {}
    virtual bool canShowTooltip(const QString& /*key*/) const { return false; }
    virtual void hasShownTooltip(const QString& /*key*/) {}
    virtual qint64 finishedDealNumber() const { return 0; }
    virtual void showSettingsPopup() {}
    virtual bool partnerEndPopupIsCurrent() const { return false; }
    virtual void showPopover(QWidget* /*content*/, QWidget* /*anchor*/) {}

    static void install(std::shared_ptr<TableShell> shell);
    static std::shared_ptr<TableShell> installed();
    // The installed shell, or one that does nothing.
    static TableShell& current();
};

} // namespace qv
