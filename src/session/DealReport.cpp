/*
 * Turns a deal and its surroundings into a JSON report and gives it to the shell together with the
 * page address. open drives the rest: it builds the address from the current time and the body
 * from json by way of postData. The public fields are read at that moment, so they must be filled
 * in first. A missing deal, table or tournament does not stop the report; values such as -1 or an
 * empty text take its place.
 */
#include "session/DealReport.h"

#include "platform/Clock.h"
#include "server/CoreServer.h"
#include "session/SessionShell.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace qv {

namespace {

// 1 January 2001 00:00 UTC in seconds since 1970.
constexpr qint64 kReferenceDate2001 = 978307200;

// Keeps "no text" apart from an empty text, and the key stays in the object either way.
QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString DealReport::frenchStringForNbLev(qint64 tricks, const Contract& contract) {
    const qint64 difference = tricks - contract.requiredTrickNumber();
    // The + flag prints the sign for gains too: with 9 tricks required, 10 give "+1" and 7 give
    // "-2".
    return difference == 0 ? QStringLiteral("=")
                           : QString::asprintf("%+lld", static_cast<long long>(difference));
}

QJsonObject DealReport::json() const {
    // -1 remains when there is no table or nobody in seat 2.
    qint64 southID = -1;
    if (table)
        if (const GamePlayerPtr south = table->getPlayer(2))
            southID = south->playerID();
    const QJsonObject player{
        {QStringLiteral("playerId"), southID},
        {QStringLiteral("playerProfile"), qint64(conventionProfile)},
        {QStringLiteral("playerConventions"), textOrNull(conventionFreeProfile)},
        {QStringLiteral("playerCardsProfile"), qint64(conventionCardsProfile)},
        {QStringLiteral("playerCardsConventions"), textOrNull(conventionCardsFreeProfile)},
    };
    // Without a deal or a contract a default Contract stands in, so the trick text below can still
    // be computed.
    const Contract contract = deal && deal->contract() ? *deal->contract() : Contract();
    const QJsonObject dealObject{
        {QStringLiteral("tournamentCategory"), tournament ? tournament->categoryID() : -1},
        {QStringLiteral("tournamentIdstr"), tournament ? tournament->ID().value_or(QString()) : QString()},
        {QStringLiteral("dealIndex"), deal ? deal->index() : -1},
        {QStringLiteral("dealIdstr"), deal ? deal->dealID().value_or(QString()) : QString()},
        {QStringLiteral("nbTrick"), frenchStringForNbLev(nbTricks, contract)},
    };
    return QJsonObject{
        {QStringLiteral("origin"), QStringLiteral("TESSEL")},
        {QStringLiteral("pbn"), deal ? deal->toPBNWithRankingType(rankingType, table) : QString()},
        {QStringLiteral("authorId"), authorID},
        {QStringLiteral("player"), player},
        {QStringLiteral("deal"), dealObject},
        {QStringLiteral("engineVersion"), engineVersion},
    };
}

QByteArray DealReport::postData() const {
    return QJsonDocument(json()).toJson(QJsonDocument::Compact);
}

QUrl DealReport::pageURL(const QString& host, const QDateTime& now, const QString& protocol) {
    // Dividing as double keeps the milliseconds: 978307201500 ms becomes 1.5 and is written as
    // 1.500000.
    const double seconds = double(now.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceDate2001);
    // Plain HTTP needs both the caller's request and a loopback host; any other protocol text
    // falls back to HTTPS.
    const QString scheme = protocol == QLatin1String("http://") && CoreServer::isLoopbackHost(host)
                               ? QStringLiteral("http://")
                               : QStringLiteral("https://");
    // The three texts are replaced in a single pass, so a "%" followed by a digit in the host is
    // not taken for a placeholder.
    return QUrl(
        QStringLiteral("%1%2/dealsReporting/?ts=%3").arg(scheme, host, QString::asprintf("%f", seconds)));
}

bool DealReport::open(const QString& host, SessionShell* shell, const QString& protocol) const {
    if (shell)
        shell->showReportDealPage(pageURL(host, Clock::now(), protocol), postData());
    return true;
}

} // namespace qv
