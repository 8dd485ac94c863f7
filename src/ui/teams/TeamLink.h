#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace qv {

// What the championship's screens and rows share: opening a team's page, marking the session's
// own team, and the warning of a session without a summary.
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
    // "Warning" with the text of a period change; its button leaves the screen for home, or for
    // the screen before it.
    static void warnWithoutSummary(QWidget* screen, bool toHome);
};

} // namespace qv
