/*
 * Builds the free-training screen's texts and list dimensions from a result type and the archives
 * answer, without keeping state. Mode names, deal captions and totals share one test of the type,
 * and the play title combines the mode name with a search of the listed archives. Row count and
 * height both start from the same item count.
 */
#include "modes/TrainingTexts.h"

#include "model/BridgeHelper.h"
#include "platform/Localization.h"

namespace qv {

namespace {
bool isIMP(qint64 type) {
    return type != 1;
}
} // namespace

QString TrainingTexts::modeName(qint64 type) {
    return L(isIMP(type) ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer"));
}

TrainingTexts::DealsText TrainingTexts::dealsText(qint64 count, qint64 type) {
    // A count of -1 gives a caption alone and leaves the accent part empty.
    if (count == -1)
        return {L(isIMP(type) ? QStringLiteral("Total_IMP") : QStringLiteral("Average")), QString()};
    const QString number = LN(count, QStringLiteral("DealMin"), QStringLiteral("Deals"));
    const QString caption = L(isIMP(type) ? QStringLiteral("Cumulsur") : QStringLiteral("Moyennesur"));
    // The number is returned twice: as the last line of the text, and alone so that the accented
    // part can be found there.
    return {caption + QLatin1Char('\n') + number, number};
}

QString TrainingTexts::cumulText(qint64 count, double result, qint64 type) {
    Q_UNUSED(count)
    return BridgeHelper::stringForResult(result, isIMP(type) ? 2 : 1);
}

bool TrainingTexts::inProgress(const std::optional<Archives>& archives, qint64 type) {
    if (!archives || !archives->archives())
        return false;
    // Only the listed archives are searched, null entries are skipped, and the type must match
    // exactly.
    for (const TournamentArchivePtr& a : *archives->archives())
        if (a && !a->isFinished() && a->resultType() == type)
            return true;
    return false;
}

QString TrainingTexts::playTitle(const std::optional<Archives>& archives, qint64 type) {
    // Both arguments go in with one arg call, so a percent sign inside the localised verb is not
    // taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(
        L(inProgress(archives, type) ? QStringLiteral("Resume") : QStringLiteral("Play")), modeName(type));
}

qint64 TrainingTexts::itemCount(const std::optional<Archives>& archives) {
    return archives && archives->archives() ? archives->archives()->size() : 0;
}

qint64 TrainingTexts::rowCount(const std::optional<Archives>& archives) {
    if (!archives)
        return 0;
    const qint64 n = itemCount(archives);
    if (n == 0)
        return 1;
    // 9 items give 9 rows; 10 or more give 11, the last one beyond the archives.
    return n < kArchivesToLoad ? n : kArchivesToLoad + 1;
}

int TrainingTexts::rowHeight(const std::optional<Archives>& archives) {
    // The taller height also comes back before any answer, when there are no rows to use it.
    return itemCount(archives) > 0 ? 44 : 120;
}

QString TrainingTexts::resetQuestion(qint64 type) {
    return QStringLiteral("%1\n(%2)")
        .arg(L(type == 2 ? QStringLiteral("resetTrainingIMP") : QStringLiteral("resetTrainingMP")),
             L(type == 2 ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer")));
}

QString TrainingTexts::resetDone(qint64 type) {
    return QStringLiteral("%1\n(%2)")
        .arg(L(QStringLiteral("Your results have been reset.")),
             L(type == 2 ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer")));
}

} // namespace qv
