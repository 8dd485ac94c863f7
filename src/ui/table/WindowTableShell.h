#pragma once

#include "ui/table/TableShell.h"

namespace qv {

// The table's panels shown through the window: popups and popovers of the window controller, its
// activity overlay and the standard information popup for errors.
class WindowTableShell : public TableShell {
public:
    void showPopup(QWidget* content) override;
    void closePopup() override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void handleError(const QString& message) override;
    void showPopover(QWidget* content, QWidget* anchor) override;
};

} // namespace qv
