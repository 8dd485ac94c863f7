#pragma once

#include <QObject>
#include <QString>

namespace qv {

// The replay result popup as the card table opens it by its ScreenFactory name: the properties
// first, then setup, then the popup is shown.
class ReplayResultScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXReplayResultViewController");

    virtual ~ReplayResultScreen() = default;
    virtual void setDealID(const QString& dealID) = 0;
    virtual void setCategoryID(qint64 categoryID) = 0;
    // Held weakly; Play again reaches it when it implements ReplayRestart.
    virtual void setParentGameViewController(QObject* table) = 0;
    virtual void setup() = 0;
};

} // namespace qv
