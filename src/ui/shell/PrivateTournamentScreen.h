#pragma once

#include "records/PrivateTournamentData.h"
#include "ui/shell/PrivateTournamentSetup.h"

#include <QString>

namespace qv {

// The detail screen of a private tournament as the shell's archive opener knows it: by its
// ScreenFactory name, opened with the read call's answer.
class PrivateTournamentScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXPTTournamentViewController");
    using Setup = PrivateTournamentSetup;

    virtual ~PrivateTournamentScreen() = default;
    virtual const PrivateTournamentDataPtr& data() const = 0;
};

} // namespace qv
