/*
 * Builds display strings without keeping state: wording comes from the localization lookup, rank
 * numbers and dates are written in the caller's locale. Archive times take their pattern from the
 * helper that strips seconds.
 */
#include "private/PrivateTournamentTexts.h"

#include "platform/Localization.h"

#include <QRegularExpression>

namespace qv {

QString PrivateTournamentTexts::scoringText(qint64 rankingType) {
    return L(rankingType == 2 ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer"));
}

QString PrivateTournamentTexts::friendsSuffix(qint64 count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral(" (") + L(QStringLiteral("oneFriend")) + QStringLiteral(")");
    return QStringLiteral(" (") + Localization::format(L(QStringLiteral("nbFriends")), {QVariant(count)}) +
           QStringLiteral(")");
}

QString PrivateTournamentTexts::longStartText(const QDateTime& date, const QLocale& locale) {
    return DateSkeleton::format(date, QStringLiteral("EEEEMMMMdHHmm"), locale);
}

QString PrivateTournamentTexts::archiveRankText(const TournamentArchive& archive, const QLocale& locale) {
    if (!archive.isFinished())
        return L(QStringLiteral("inProgress"));
    // Tested after the in-progress case, so an unfinished archive ranked -1 still reads as in
    // progress.
    if (archive.rank() == -1)
        return QStringLiteral("-");
    return locale.toString(archive.rank()) + QStringLiteral(" / ") + locale.toString(archive.nbPlayers());
}

QString PrivateTournamentTexts::archiveDateText(const QDateTime& date, const QDateTime& now,
                                                const QLocale& locale) {
    if (!date.isValid())
        return {};
    // Days are compared in local time: at UTC+2, 23:30 UTC and 00:10 UTC the next day share a day,
    // so the time is shown.
    const QDateTime local = date.toLocalTime();
    if (local.date() != now.toLocalTime().date())
        return locale.toString(local.date(), QLocale::ShortFormat);
    return locale.toString(local.time(), hoursMinutesFormat(locale));
}

QString PrivateTournamentTexts::hoursMinutesFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes the separator along with the seconds: "h:mm:ss AP" becomes "h:mm AP", and a format
    // without seconds stays unchanged.
    format.remove(QRegularExpression(QStringLiteral("[.:]ss?")));
    return format;
}

} // namespace qv
