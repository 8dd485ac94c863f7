#pragma once

#include "session/SessionShell.h"

namespace qv {

// What the session asks of the shell, served by the window controller. Members whose screens are
// not built yet keep the do-nothing defaults.
class WindowSessionShell : public SessionShell {
public:
    void openLoginView(bool flag, const QString& message) override;
    void resetTooltips() override;
    void setCrashReporterUserName(const QString& name) override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void closePopup() override;
};

} // namespace qv
