#pragma once

#include <QString>

namespace qv {

// The replay result popup as the card table opens it: by its ScreenFactory name, with its set-up
// (ui/shell/ReplayResultSetup.h).
class ReplayResultScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXReplayResultViewController");

    ReplayResultScreen() = delete;
};

} // namespace qv
