#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The end of the auction and of the deal at the table, as pure decisions: the contract panel's
// buttons, the credential prompts, the screen that follows a deal and the deal it shows.
class DealEndRules {
public:
    DealEndRules() = delete;

    enum class PanelAction { Hidden, Restart, Continue, Close, Play };
    struct PanelButtons {
        PanelAction button1 = PanelAction::Hidden;
        PanelAction button2 = PanelAction::Hidden;
        bool button3 = false; // the panel's own close button
    };
    static PanelButtons contractPanel(bool passedOut, bool isReplay, qint64 category, bool userIsLeader);

    // n deals played when the table opened; f1, f2 the server's prompt frequencies. With f2 <= 0
    // only n = f1 prompts.
    static bool isPromptPoint(qint64 n, qint64 f1, qint64 f2);

    enum class Prompt { None, Nickname, Email, Password };
    static Prompt prompt(qint64 category, bool hasPseudo, bool hasEmail, bool hasPassword, qint64 n,
                         qint64 f1, qint64 f2);

    enum class NextScreen { LessonComment, ReplayResult, PartnerEndOfDeal, Duel, DealComment, DealResult };
    static NextScreen nextScreen(qint64 category, bool isReplay);

    // The session's counters after a finished deal. first and last: the deal's place in its
    // tournament.
    enum class Summary { None, Duel, PerPair, Series };
    struct Counters {
        Summary summary = Summary::None;
        bool seriesPlayed = false; // the series counts one more tournament played
        bool authorPlayed = false; // the author's tournament is done
        bool elitesDirty = false;
        bool elitesPlayed = false;
        bool easyDirty = false;
        bool easyPlayed = false;
        bool operator==(const Counters&) const = default;
    };
    static Counters counters(qint64 category, bool isReplay, bool first, bool last, bool hasDuel,
                             bool hasAuthor);

    // The deal the result shows: the tournament's last non-null deal once it is played, else the
    // deal itself; none when a played tournament has none.
    static std::optional<QString> resultDealID(bool tournamentPlayed, const QStringList& dealIds,
                                               const std::optional<QString>& dealID);
};

} // namespace qv
