/*
 * Turns one archive into the texts of its row and forwards a click to the GameStarters call of its
 * category. The class keeps no state, so its functions can be called in any order. A result passes
 * from playedDeals through archiveResult, which decides between "-" and the formatted value, while
 * rank, points and shading first depend on whether the archive is finished.
 */
#include "modes/ArchiveRowText.h"

#include "federations/MasterPointsHelper.h"
#include "model/BridgeHelper.h"
#include "model/LocaleText.h"
#include "platform/Localization.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace qv {

QString ArchiveRowText::archiveResult(double result, qint64 type, qint64 numPlayedDeal) {
    if (numPlayedDeal == 0)
        return QStringLiteral("-");
    return BridgeHelper::stringForResult(result, type);
}

qint64 ArchiveRowText::playedDeals(const TournamentArchive& archive) {
    // A missing deal list counts as 0 deals, so resultText shows "-" for it.
    return archive.listPlayedDeals() ? archive.listPlayedDeals()->size() : 0;
}

QString ArchiveRowText::resultText(const TournamentArchive& archive) {
    return archiveResult(archive.result(), archive.resultType(), playedDeals(archive));
}

QString ArchiveRowText::rankText(const TournamentArchive& archive) {
    if (!archive.isFinished())
        return L(QStringLiteral("inProgress"));
    // Rank -1 stands for no rank. It is tested after the finished check, so a running tournament
    // shows the in-progress text whatever its rank.
    if (archive.rank() == -1)
        return QStringLiteral("-");
    return QStringLiteral("%1 / %2").arg(archive.rank()).arg(archive.nbPlayers());
}

QString ArchiveRowText::pointsText(const TournamentArchive& archive, qint64 categoryID) {
    const double points = archive.masterPoints();
    // -1 and -2 are exact markers for no points; another negative value, such as -0.5, is
    // formatted like ordinary points.
    if (archive.isFinished() && points != -1 && points != -2)
        return BridgeHelper::stringForMasterPoints(points, categoryID);
    return QStringLiteral("-");
}

bool ArchiveRowText::shaded(const TournamentArchive& archive) {
    if (!archive.isFinished())
        return true;
    // This test takes in each negative value, not just the two markers of pointsText, and uses the
    // archive's own category instead of one from the caller.
    return MasterPointsHelper::categoryIsFederalTournament(archive.categoryID()) &&
           archive.masterPoints() < 0;
}

QString ArchiveRowText::dayText(const QDateTime& date) {
    if (!date.isValid())
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(LocaleText::icuLocaleID().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return QLocale().toString(date.toLocalTime().date(), QStringLiteral("MMMM d"));
    // The skeleton names the fields alone; ICU chooses order and punctuation for the locale, such
    // as "July 14" in American English and "14 juillet" in French.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMMd"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // ICU calls do nothing once the status holds a failure, so this one check covers both the
    // pattern lookup and the formatter's construction.
    if (U_FAILURE(status))
        return QLocale().toString(date.toLocalTime().date(), QStringLiteral("MMMM d"));
    icu::UnicodeString text;
    format.format(UDate(date.toMSecsSinceEpoch()), text);
    // The length is passed because an ICU buffer need not end in a null character.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

bool ArchiveRowText::play(GameStarters& starters, qint64 categoryID, const TournamentArchive& archive,
                          const std::optional<QString>& authorID,
                          GameStarters::TableTournamentHandler completion) {
    const QString tournamentID = archive.tournamentID().value_or(QString());
    switch (categoryID) {
    case 1:
        starters.playTrainingTournamentWithType(archive.resultType(), std::move(completion));
        return true;
    case 6:
        starters.playDayTournament(tournamentID, std::move(completion));
        return true;
    case 8:
        starters.playSeriesTournament(std::move(completion));
        return true;
    case 9:
        starters.playCommentedDealsTournament(authorID.value_or(QString()), std::move(completion));
        return true;
    case 10:
        starters.playElitesTournament(std::move(completion));
        return true;
    case 12:
        starters.playTeamTournament(std::move(completion));
        return true;
    case 15:
        starters.playPrivateTournament(tournamentID, QString(), std::move(completion));
        return true;
    case 29:
        starters.playEasyTournament(std::move(completion));
        return true;
    default:
        // On false the completion is dropped without being called, so the caller has to act on the
        // return value.
        if (!MasterPointsHelper::categoryIsFederalTournament(categoryID))
            return false;
        starters.playTournamentFederation(BridgeHelper::federationString(categoryID), tournamentID,
                                          std::move(completion));
        return true;
    }
}

} // namespace qv
