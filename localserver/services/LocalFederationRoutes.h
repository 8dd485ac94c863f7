#pragma once

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace qv::local {

class LocalGameRoutes;
class LocalServerState;
struct LocalAccount;

// The federation tournaments of the local server, kept per account: each federation code has a
// fixed book of tournaments placed around the server's start, with generated players registered and
// the accounts that registered, the player's membership number and the federation's instant
// tournament. The archives of a federation category are the player's games in its tournaments; the
// federation's last tournament is the newest finished one of those archives.
class LocalFederationRoutes : public QObject {
public:
    static constexpr qint64 kPastTournaments = 12;

    LocalFederationRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    struct Code {
        const char* code;
        qint64 category;
    };
    // Every federation the server knows, by its code.
    static constexpr std::array<Code, 16> kCodes{{{"FFB", 11},
                                                  {"FSB", 13},
                                                  {"NBF", 14},
                                                  {"WBF", 17},
                                                  {"EBU", 18},
                                                  {"TBF", 19},
                                                  {"PQ", 20},
                                                  {"EBL", 21},
                                                  {"FPB", 23},
                                                  {"RBBF", 24},
                                                  {"AEB", 25},
                                                  {"CBS", 26},
                                                  {"PBU", 27},
                                                  {"ACBL", 28},
                                                  {"SBF", 30},
                                                  {"DBF", 31}}};

    // The tournament category of a federation code, 0 for a code the server does not know.
    static qint64 categoryOf(const QString& code);
    static bool isFederationCategory(qint64 category);

    // Why the session may not play the federation tournament it asks for; none when it may.
    std::optional<ScriptedAnswer> playRefusal(const RecordedRequest& request) const;
    // The category the asked tournament is dealt in; 0 when the request names no known code.
    static qint64 playCategory(const RecordedRequest& request);
    // The tournament id the game is kept under: the instant tournament's when none is named.
    static QString playTournamentID(const RecordedRequest& request);
    // Notes that the player's instant tournament is under way.
    void notePlay(const RecordedRequest& request);

    // The summary as it is answered to the account of the request.
    QJsonObject summary(const RecordedRequest& request, const QString& code);
    // "getTournamentArchives" of a federation category; none for the other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request);
    // When the player's federation tournament ends; none for the instant one, which ends with its
    // last deal, and for a tournament of no federation.
    std::optional<qint64> endOf(qint64 playerID, const QString& tourID) const;
    // kPastTournaments past tournaments of the code played out by the robots in the player's seat,
    // once (tests that need a history).
    void playPast(qint64 playerID, const QString& code);

private:
    // The listed tournaments leave out those that have ended, but for the one the player is told is
    // over; withEnded keeps them, so that playing one is refused as finished.
    QJsonArray book(const QString& code, qint64 playerID, const QJsonObject& mine,
                    bool withEnded = false) const;
    QJsonObject instant(const QString& code, const QJsonObject& mine) const;
    std::optional<QJsonObject> find(const RecordedRequest& request, const QString& code,
                                    const QString& tourID) const;
    static std::optional<qint64> endOf(const QString& code, const QString& tourID, const QJsonObject& mine,
                                       qint64 origin);

    // The player's archives of the code's category, newest first.
    QJsonArray archiveRows(qint64 playerID, const QString& code, const QJsonObject& mine) const;

    GameServer& m_server;
    LocalServerState& m_state;
    LocalGameRoutes& m_games;
    // The book's times are laid out from the server's start, to the minute: the same at every visit.
    qint64 m_origin = 0;
};

} // namespace qv::local
