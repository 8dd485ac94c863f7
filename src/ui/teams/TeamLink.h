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
    // Whether a row is the session's own team's, to be marked light green.
    static bool isOwnTeam(const std::optional<QString>& teamID);
    // The mark behind a row, under its own painting.
    static void paintMark(QWidget* row, bool own);
};

} // namespace qv
