/*
 * Decides from duel and training records what a profile's duel and partner blocks show and which
 * actions they offer, as plain values and localisation keys. duelState sees only a status number
 * and no date, so applyExpiry has to run on the history first if an expired duel is to show as
 * none.
 */
#include "community/ProfileActionRules.h"

#include "model/QVHelper.h"
#include "platform/Localization.h"
#include "records/QVQuaPlayer.h"

namespace qv {

ProfileActionRules::DuelState ProfileActionRules::duelState(qint64 statusType, const QString& pseudo) {
    // The argument is a localisation key, not a finished text; the trailing space separates the
    // prefix from the count-down that follows.
    const auto running = [](const QString& what) {
        return Localization::format(QStringLiteral("%@. %@: "),
                                    {L(what), L(QStringLiteral("Remaining time"))});
    };
    DuelState s;
    switch (statusType) {
    case 1:
        s.prefix = running(QStringLiteral("Un defi en cours"));
        s.countDown = true;
        s.buttons = {{QStringLiteral("Play"), QStringLiteral("green"), Action::play}};
        break;
    case 2:
        s.prefix = running(QStringLiteral("pendingChallenge"));
        s.countDown = true;
        s.statusPinned = true;
        break;
    case 3:
        // Built in one pass: the pseudo is never read as a format.
        s.prefix =
            Localization::format(QStringLiteral("%@ %@ "), {pseudo, L(QStringLiteral("isRequestingDuel"))});
        s.countDown = true;
        s.buttons = {{QStringLiteral("accept"), QStringLiteral("green"), Action::accept},
                     {QStringLiteral("Refuse"), QStringLiteral("red"), Action::refuse}};
        break;
    case 4:
        s.prefix = running(QStringLiteral("Un defi en cours"));
        s.countDown = true;
        // Same action as status 1, under another caption.
        s.buttons = {{QStringLiteral("Voir"), QStringLiteral("green"), Action::play}};
        break;
    default:
        s.buttons = {{QStringLiteral("Defier"), QStringLiteral("purple"), Action::challenge}};
        break;
    }
    return s;
}

void ProfileActionRules::applyExpiry(DuelHistory& history) {
    // Statuses other than 1 keep their value even past their date. The date is tested for presence
    // before it is dereferenced.
    if (history.statusType() == 1 && history.expirationDate() &&
        QVHelper::dateHasPassed(*history.expirationDate(), true))
        history.setStatusType(0);
}

bool ProfileActionRules::hasPlayedDuel(const DuelHistory& history) {
    return history.nbDraw() > 0 || history.nbWinPlayer1() > 0 || history.nbWinPlayer2() > 0;
}

ProfileActionRules::Totals ProfileActionRules::totalsClick(const QVQuaPlayer& player, qint64 signedInID) {
    // Tested before privacy: a player with private duels and a 0/0/0 record gives nothing, not
    // privateDuels.
    if (player.nbDuelWin() < 1 && player.nbDuelDraw() < 1 && player.nbDuelLost() < 1)
        return Totals::nothing;
    if (player.duelsNotPublic() && player.playerID() != signedInID)
        return Totals::privateDuels;
    return Totals::list;
}

std::optional<ProfileActionRules::TrainingState>
ProfileActionRules::trainingState(const TrainingPartnerStatus* status, qint64 signedInID) {
    // A null status and a challenge ID of -1 both mean no challenge, so the invitation is offered
    // whatever challengeStatus holds.
    if (!status || status->challengeID() == -1)
        return TrainingState{QString(), 1, QStringLiteral("trainWithPartner")};
    switch (status->challengeStatus()) {
    case 1:
    case 2:
        return TrainingState{QStringLiteral("unedonneencours"), 2, QStringLiteral("Resume")};
    case 0:
        // Status 0 depends on the side: the creator gets a label without a button, the partner
        // gets "Join".
        if (status->challengeCreatorID() == signedInID)
            return TrainingState{QStringLiteral("pending"), 0, QString()};
        return TrainingState{QStringLiteral("invitationencours"), 3, QStringLiteral("Join")};
    default:
        return std::nullopt;
    }
}

} // namespace qv
