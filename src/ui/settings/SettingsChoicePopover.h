#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace qv {

class QVXPopupBasic;

// The popover list of the settings pages' choice rows: one grey button per choice and a red
// "Cancel", placed above or below the row's button. A choice or "Cancel" closes it.
class SettingsChoicePopover {
public:
    struct Option {
        QString text;
        std::function<void()> chosen;
    };

    SettingsChoicePopover() = delete;

    static QVXPopupBasic* show(QWidget* sender, const QString& titleKey, const QList<Option>& options);
};

} // namespace qv
