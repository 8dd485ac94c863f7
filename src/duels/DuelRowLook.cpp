/*
 * Maps a duel history entry to the texts, buttons and flags of its row. A pending reset request is
 * handled first and hides the duel's own state; otherwise the status, lowered when expired,
 * selects one branch that fills in only what differs from the defaults. Expiry is passed in as a
 * flag, so the mapping itself reads no clock.
 */
#include "duels/DuelRowLook.h"

#include "model/QVHelper.h"
#include "platform/Localization.h"

namespace qv {

namespace {

using Button = DuelRowLook::Button;
using Color = DuelRowLook::Color;
using Action = DuelRowLook::Action;

QString pseudoOf(const DuelHistory& history) {
    return history.player2() ? history.player2()->pseudo().value_or(QString()) : QString();
}

QString prefix(const char* what) {
    return Localization::format(QStringLiteral("%@. %@: "),
                                {L(QString::fromLatin1(what)), L(QStringLiteral("Remaining time"))});
}

// States 1, 2 and 4 count down to the expiry date; without one the row shows its first words only.
void countDown(DuelRowLook& look, const DuelHistory& history, const char* what) {
    // Either the count-down pair or the plain text is set, not both, so an empty text does not
    // mean an empty row.
    if (history.expirationDate()) {
        look.countDownPrefix = prefix(what);
        look.countDownEnd = *history.expirationDate();
    } else {
        look.text = L(QString::fromLatin1(what));
    }
}

} // namespace

bool DuelRowLook::lowersWhenExpired(qint64 status) {
    return status == DuelHistory::toPlay || status == DuelHistory::challengeSent;
}

bool DuelRowLook::hasExpired(const DuelHistory& history) {
    return history.expirationDate() && QVHelper::dateHasPassed(*history.expirationDate(), true);
}

DuelRowLook DuelRowLook::of(const DuelHistory& history, bool expired) {
    DuelRowLook look;
    // Without a second player the id is 0, which is not the robot's, so the row gets the ordinary
    // challenge title and the trash button.
    const qint64 opponent = history.player2() ? history.player2()->playerID() : 0;
    const QString pseudo = pseudoOf(history);
    // This returns before the switch, so a row with a reset request keeps its raw status, even
    // when expired, and has neither a count-down nor a third button.
    if (history.resetRequest() == 2) {
        look.status = history.statusType();
        look.resetRequest = true;
        look.text = Localization::format(QStringLiteral("%@ %@"),
                                         {pseudo, L(QStringLiteral("wantsToResetDuelHistory"))});
        look.button1 = Button{true, L(QStringLiteral("accept")), Color::green, Action::acceptReset};
        look.button2 = Button{true, L(QStringLiteral("Refuse")), Color::red, Action::refuseReset};
        return look;
    }
    // An expired toPlay duel therefore takes the noDuel branch and offers a challenge, while an
    // expired waitingForOpponent duel keeps its count-down and its button.
    look.status = expired && lowersWhenExpired(history.statusType()) ? qint64(DuelHistory::noDuel)
                                                                     : history.statusType();
    switch (look.status) {
    case DuelHistory::noDuel:
        look.button3 = Button{
            true, L(opponent == kRobotID ? QStringLiteral("challengeUlvane") : QStringLiteral("Defier")),
            Color::purple, Action::challenge};
        look.trashShown = opponent != kRobotID;
        break;
    case DuelHistory::toPlay:
        countDown(look, history, "Un defi en cours");
        look.button3 = Button{true, L(QStringLiteral("Play")), Color::green, Action::play};
        look.button3OnFirstLine = true;
        break;
    case DuelHistory::challengeSent:
        countDown(look, history, "pendingChallenge");
        look.button3Collapsed = true;
        break;
    // The answer needs two buttons, so the first and second are used and the third stays hidden.
    // No count-down is set here, even when the duel has an expiry date.
    case DuelHistory::challengeReceived:
        look.text =
            Localization::format(QStringLiteral("%@ %@"), {pseudo, L(QStringLiteral("isRequestingDuel"))});
        look.button1 = Button{true, L(QStringLiteral("accept")), Color::green, Action::acceptDuel};
        look.button2 = Button{true, L(QStringLiteral("Refuse")), Color::red, Action::refuseDuel};
        break;
    case DuelHistory::waitingForOpponent:
        countDown(look, history, "Un defi en cours");
        look.button3 = Button{true, L(QStringLiteral("Voir")), Color::green, Action::see};
        break;
    // An unknown status is kept in the look, with no text and no visible button.
    default:
        break;
    }
    return look;
}

} // namespace qv
