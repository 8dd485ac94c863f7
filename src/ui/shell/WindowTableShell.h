#pragma once

#include "ui/table/TableShell.h"

namespace qv {

// The table's panels shown through the window: popups and popovers of the window controller, its
// activity overlay, the standard information popup for errors, the first-use bubbles and their
// bookkeeping, and the player's table settings.
class WindowTableShell : public TableShell {
public:
    void showPopup(QWidget* content) override;
    void closePopup() override;
    ActivityToken holdActivity() override;
    void handleError(const QString& message) override;
    void showPopover(QWidget* content, QWidget* anchor) override;
    void addBubble(const QString& message, QWidget* anchor, int edge, std::function<void()> shown) override;
    bool canShowTooltip(const QString& key) const override;
    void hasShownTooltip(const QString& key) override;
    qint64 finishedDealNumber() const override;
    void showSettingsPopup() override;
    bool partnerEndPopupIsCurrent() const override;
};

} // namespace qv
