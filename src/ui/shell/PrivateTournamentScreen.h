#pragma once

#include "records/PrivateTournamentData.h"
#include "ui/shell/PrivateTournamentSetup.h"

#include <QString>

#include <functional>

class QWidget;

namespace qv {

// The detail screen of a private tournament as the shell's archive opener knows it: by its
// ScreenFactory name, opened with the read call's answer.
class PrivateTournamentScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXPTTournamentViewController");
    using Setup = PrivateTournamentSetup;

    virtual ~PrivateTournamentScreen() = default;
    virtual const PrivateTournamentDataPtr& data() const = 0;

    // Reads the tournament with the password and opens its page in the main screen that holds
    // `from`; a refusal is shown instead. `granted` runs before the page opens; nothing happens once
    // `from` is gone.
    static void open(const QString& tournamentID, const QString& password, const QWidget* from,
                     std::function<void()> granted = {});
};

} // namespace qv
