/*
 * Works out the texts, count-downs and buttons of tournament rows from the records and a server
 * time passed in. hasStarted() is the one test of a begun run, shared by the count-down and the
 * buttons, so both change at the same instant. The deals and scoring part is likewise shared by
 * the search line and the settings line, which differ in how they add the recurrence. No function
 * changes a record.
 */
#include "private/PTTournamentRows.h"

#include "platform/Localization.h"
#include "private/PrivateTournamentTexts.h"
#include "results/DateSkeleton.h"

namespace qv {

namespace {

const QString kPad = QStringLiteral("   ");

// The match is exact and case-sensitive, because the value itself then serves as the text key. Any
// other value would be looked up as a key that may not exist.
bool knownRecurrence(const std::optional<QString>& r) {
    return r &&
           (*r == QLatin1String("once") || *r == QLatin1String("daily") || *r == QLatin1String("weekly"));
}

QString dealsAndScoring(const PrivateTournamentProperties& p) {
    return QString::number(p.nbDeals()) + QStringLiteral(" ") + L(QStringLiteral("Deals")) +
           QStringLiteral(" - ") + PrivateTournamentTexts::scoringText(p.rankingType());
}

} // namespace

QString PTTournamentRows::dealsLine(const PrivateTournamentProperties& p) {
    QString out = dealsAndScoring(p);
    if (knownRecurrence(p.recurrence()))
        out += QStringLiteral(" - ") + L(*p.recurrence());
    return out;
}

QString PTTournamentRows::ownerText(const QString& pseudo) {
    return Localization::format(QStringLiteral(" - %@"), {pseudo});
}

bool PTTournamentRows::showsLock(const std::optional<QString>& accessRule) {
    return accessRule && *accessRule == QLatin1String("password");
}

QString PTTournamentRows::countWithFriends(qint64 count, qint64 friends) {
    return QString::number(count) + PrivateTournamentTexts::friendsSuffix(friends);
}

// An invalid start never counts as started, and the start instant itself does.
bool PTTournamentRows::hasStarted(const QDateTime& start, const QDateTime& serverNow) {
    return start.isValid() && serverNow >= start;
}

// There are three outcomes: a started run counts down to its end, a run starting within a day
// counts down to its start, and a later one shows a fixed date. An invalid countDownTo means
// nothing ticks.
PTTournamentRows::CountDown PTTournamentRows::countDown(const PrivateTournament& t,
                                                        const QDateTime& serverNow, bool hasContext,
                                                        const QLocale& locale) {
    CountDown out;
    out.started = hasStarted(t.startDate(), serverNow);
    if (out.started) {
        out.prefix = kPad + Localization::shared().labelled(L(QStringLiteral("Remaining time")));
        out.suffix = kPad;
        out.countDownTo = t.endDate();
        return out;
    }
    // Only the wait for a start needs the context; a started run has already returned with its
    // remaining time.
    if (!hasContext || !t.startDate().isValid())
        return out;
    const qint64 wait = serverNow.secsTo(t.startDate());
    // A wait of exactly 86400 seconds still counts down; 86401 shows the date.
    if (wait > kDaySeconds) {
        out.fixedText =
            kPad +
            Localization::shared().labelled(L(QStringLiteral("debut")),
                                            PrivateTournamentTexts::longStartText(t.startDate(), locale)) +
            kPad;
    } else {
        // The pattern carries its own padding, so prefix and suffix stay unset on this path.
        out.textPattern = kPad + L(QStringLiteral("startsTime")) + kPad;
        out.countDownTo = t.startDate();
    }
    return out;
}

QString PTTournamentRows::manageLine(const PrivateTournamentProperties& p, const QLocale& locale) {
    QString out = dealsAndScoring(p);
    const std::optional<QString>& r = p.recurrence();
    const QDateTime& start = p.startDate();
    // Without a recurrence or a valid start there is no schedule to write, and the line ends after
    // the scoring. An unknown recurrence falls through the tests below with the same result.
    if (!r || !start.isValid())
        return out;
    // Every schedule goes on a line of its own, a recurring one not glued to the scoring.
    if (*r == QLatin1String("once"))
        out += QStringLiteral(" - ") + L(QStringLiteral("once")) + QStringLiteral("\n") +
               PrivateTournamentTexts::longStartText(start, locale);
    else if (*r == QLatin1String("daily"))
        out += QStringLiteral("\n") +
               LF(QStringLiteral("everyday"), DateSkeleton::format(start, QStringLiteral("HHmm"), locale));
    else if (*r == QLatin1String("weekly"))
        out += QStringLiteral("\n") + LF(QStringLiteral("everyDate"),
                                         DateSkeleton::format(start, QStringLiteral("EEEEHHmm"), locale));
    return out;
}

// Starts from the defaults of Buttons and changes only what the case needs. A recurring setting
// keeps its delete button even after its start.
PTTournamentRows::Buttons PTTournamentRows::buttons(const PrivateTournamentProperties& p,
                                                    const QDateTime& serverNow) {
    const bool started = hasStarted(p.startDate(), serverNow);
    const bool password = showsLock(p.accessRule());
    Buttons b;
    b.passwordShown = password;
    // An unset recurrence compares unequal to the text, so it takes the other branch.
    if (p.recurrence() == QStringLiteral("once") && started) {
        b.deleteShown = false;
        if (password) {
            b.deleteCenterX = 294;
        } else {
            // With neither button to show, height and top go to 0 so that the hidden button takes
            // no room. The password case keeps both defaults.
            b.deleteCenterX = 0;
            b.deleteHeight = 0;
            b.deleteTop = 0;
        }
    } else {
        b.deleteCenterX = password ? 147 : 0;
    }
    return b;
}

QList<PTTournamentRows::ManageRow> PTTournamentRows::manageRows(std::optional<qsizetype> nbSettings,
                                                                bool offerCreate) {
    // An unset count means the list has not arrived, which differs from 0: an empty list gives no
    // placeholder, only the create row if it is offered.
    if (!nbSettings)
        return {ManageRow::placeholder};
    // Two settings with creation offered give settings, settings, create.
    QList<ManageRow> rows(*nbSettings, ManageRow::settings);
    if (offerCreate)
        rows.append(ManageRow::create);
    return rows;
}

// The limit is exclusive: with 3 allowed, 2 existing ones offer another and 3 do not.
bool PTTournamentRows::offerCreate(qint64 nbPlayerTournaments, qint64 nbTournamentPerPlayer) {
    return nbPlayerTournaments < nbTournamentPerPlayer;
}

} // namespace qv
