/*
 * Decides what the detail screen offers for a tournament: the button's look, what a press opens,
 * and the texts for rules and counts. The button and the press both weigh the played deals against
 * the deal count and the end against the server time passed in.
 */
#include "private/PTDetailRules.h"

#include "platform/Localization.h"
#include "private/PrivateTournamentTexts.h"
#include "results/DateSkeleton.h"

namespace qv {

namespace {

// Gives 0 when the tournament has no properties.
qint64 dealsOf(const PrivateTournament& t) {
    return t.properties() ? t.properties()->nbDeals() : 0;
}

} // namespace

PTDetailRules::PlayButton PTDetailRules::playButton(const PrivateTournament& t, const QDateTime& serverNow,
                                                    const std::optional<QString>& timeLeft) {
    PlayButton b;
    if (t.listPlayedDeals().size() == dealsOf(t) || passed(t.endDate(), serverNow)) {
        b.viewing = true;
        b.title = L(QStringLiteral("Voir"));
        b.subtitle = QString();
        return b;
    }
    b.title = L(t.playerStarted() ? QStringLiteral("Resume") : QStringLiteral("Play"));
    // Without a time left, subtitle, colour and height keep their defaults.
    if (timeLeft) {
        b.subtitle = Localization::shared().labelled(L(QStringLiteral("Remaining time")), *timeLeft);
        b.categoryColour = true;
        b.height = 60;
    }
    return b;
}

PTDetailRules::Play PTDetailRules::onPlay(const PrivateTournament& t, const QDateTime& serverNow) {
    const QStringList& played = t.listPlayedDeals();
    Play p;
    // Only a player with no deal played, before the end, goes straight to the table.
    if (played.isEmpty() && !passed(t.endDate(), serverNow)) {
        p.atTable = true;
        return p;
    }
    const bool all = played.size() >= dealsOf(t);
    p.isClosedOrPlayed = all;
    // With all deals played the first one opens; with 5 of 20 played it is the fifth. After the
    // end with none played, no deal is set.
    if (!played.isEmpty())
        p.dealID = all ? played.first() : played.last();
    return p;
}

QString PTDetailRules::propertiesText(const PrivateTournamentProperties& p) {
    QString text = QString::number(p.nbDeals()) + QLatin1Char(' ') + L(QStringLiteral("Deals")) +
                   QStringLiteral(" - ") + PrivateTournamentTexts::scoringText(p.rankingType());
    const QString recurrence = p.recurrence().value_or(QString());
    const QDateTime& start = p.startDate();
    // An unknown or absent recurrence adds nothing, leaving just the deals and the scoring.
    if (recurrence == QLatin1String("once"))
        text += QStringLiteral(" - ") + L(QStringLiteral("once")) + QLatin1Char('\n') +
                DateSkeleton::format(start, QStringLiteral("EEEEMMMMdHHmm"));
    else if (recurrence == QLatin1String("daily"))
        text += QLatin1Char('\n') +
                LF(QStringLiteral("everyday"), DateSkeleton::format(start, QStringLiteral("HHmm")));
    else if (recurrence == QLatin1String("weekly"))
        text += QLatin1Char('\n') +
                LF(QStringLiteral("everyDate"), DateSkeleton::format(start, QStringLiteral("EEEEHHmm")));
    return text;
}

QString PTDetailRules::countText(Count what, qint64 count, qint64 friends) {
    const bool players = what == Count::players;
    return LN(count, players ? QStringLiteral("Player") : QStringLiteral("favouriteOne"),
              players ? QStringLiteral("playersMin") : QStringLiteral("favouritesMany")) +
           PrivateTournamentTexts::friendsSuffix(friends);
}

void PTDetailRules::applyFavorite(PrivateTournament& t, bool favorite) {
    t.setFavorite(favorite);
    // The count moves by one on each call without a look at the earlier state, so call this once
    // per real change.
    if (const auto& p = t.properties())
        p->setNbPlayersFavorite(p->nbPlayersFavorite() + (favorite ? 1 : -1));
}

} // namespace qv
