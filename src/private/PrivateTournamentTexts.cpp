#include "private/PrivateTournamentTexts.h"

#include "platform/Localization.h"
#include "results/DateSkeleton.h"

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
    if (archive.rank() == -1)
        return QStringLiteral("-");
    return locale.toString(archive.rank()) + QStringLiteral(" / ") + locale.toString(archive.nbPlayers());
}

QString PrivateTournamentTexts::archiveDateText(const QDateTime& date, const QDateTime& now,
                                                const QLocale& locale) {
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    // The locale's short styles by its own patterns: hours and minutes for today (no seconds), the
    // day's numbers for another day.
    const bool today = local.date() == now.toLocalTime().date();
    const QString text =
        DateSkeleton::format(date, today ? QStringLiteral("jmm") : QStringLiteral("yMd"), locale);
    if (!text.isEmpty())
        return text;
    return today ? locale.toString(local.time(), QStringLiteral("HH:mm"))
                 : locale.toString(local.date(), QLocale::ShortFormat);
}

} // namespace qv
