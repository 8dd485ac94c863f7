#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace qv {

// What the ranking rows do with a team: open its page, mark the session's own one.
class TeamLink {
public:
    TeamLink() = delete;

    // The team's page with the session's summary, on the main screen of the widget; nothing for a
    // row without a team or a session without a summary.
    static void openTeamPage(const QWidget* from, const std::optional<QString>& teamID);
    // Light green behind the row of the session's own team, clear behind any other.
    static void markOwnTeam(QWidget* row, const std::optional<QString>& teamID);
};

} // namespace qv
