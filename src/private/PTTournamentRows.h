#pragma once

#include "records/PrivateTournament.h"
#include "records/PrivateTournamentProperties.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace qv {

// What the rows of the search list and of the player's own settings show, and which buttons a
// settings row offers, at a given server time; the widgets only apply it.
class PTTournamentRows {
public:
    PTTournamentRows() = delete;

    static constexpr qint64 kDaySeconds = 86400;

    // Deals, scoring and, for the three known recurrences written exactly, the recurrence.
    static QString dealsLine(const PrivateTournamentProperties& p);
    static QString ownerText(const QString& pseudo);
    static bool showsLock(const std::optional<QString>& accessRule);
    static QString countWithFriends(qint64 count, qint64 friends);

    // The count-down label of a search row. A run without a start date has not started and counts
    // nothing; without a server context a run that has not started shows nothing.
    struct CountDown {
        bool started = false;
        std::optional<QString> prefix;
        std::optional<QString> suffix;
        std::optional<QString> textPattern;
        std::optional<QString> fixedText;
        // Invalid: no count-down.
        QDateTime countDownTo;
    };
    static bool hasStarted(const QDateTime& start, const QDateTime& serverNow);
    static CountDown countDown(const PrivateTournament& t, const QDateTime& serverNow, bool hasContext,
                               const QLocale& locale = QLocale());

    // A settings row: its second line, with the schedule in local time.
    static QString manageLine(const PrivateTournamentProperties& p, const QLocale& locale = QLocale());

    // The buttons of a settings row: a one-off run that has begun cannot be deleted; the password of
    // a protected one can still be changed.
    struct Buttons {
        bool deleteShown = true;
        bool passwordShown = false;
        int deleteCenterX = 0;
        int deleteHeight = 50;
        int deleteTop = 10;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(const PrivateTournamentProperties& p, const QDateTime& serverNow);

    // The rows of the player's own settings: one placeholder until the first list arrives, then one
    // row per settings and the create row while the player may create more.
    enum class ManageRow { placeholder, settings, create };
    static QList<ManageRow> manageRows(std::optional<qsizetype> nbSettings, bool offerCreate);
    static bool offerCreate(qint64 nbPlayerTournaments, qint64 nbTournamentPerPlayer);
};

} // namespace qv
