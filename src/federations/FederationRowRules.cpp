/*
 * Works out what a federation tournament row offers: its button, its friends and band texts, the
 * membership question and the deal to open. Nothing is stored here, so a result follows from the
 * arguments alone. The button depends on the status first, then on the registration and start
 * flags, and one case runs the choice again under another status.
 */
#include "federations/FederationRowRules.h"

#include "platform/Localization.h"

namespace qv {

std::optional<FederationRowRules::Button> FederationRowRules::button(const Row& row) {
    // Starts from an enabled, visible button without a count-down, and the cases change only what
    // differs. The status is that of the row given, so the nested call below reports 2.
    const auto make = [&row](const char* key, Colour colour, Action action) {
        return Button{QString::fromLatin1(key), colour, action, true, true, false, row.status};
    };
    switch (row.status) {
    case 0: {
        Button b = make("register", Colour::red, Action::none);
        b.enabled = false;
        return b;
    }
    case 1:
        // The status can still be 1 after the start. A copy with status 2 then yields Play or
        // Resume with the count-down. The nesting stops there, since case 2 does not call back.
        if (row.registered && row.startPassed && !row.endPassed) {
            Row running = row;
            running.status = 2;
            return button(running);
        }
        if (row.registered)
            return make("unregister", Colour::buttonGrey, Action::registering);
        // The title already reads Play, but the action still registers the player.
        if (row.startPassed) {
            Button b = make("Play", Colour::green, Action::registering);
            b.countDown = true;
            return b;
        }
        return make("register", Colour::buttonGrey, Action::registering);
    case 2:
        if (row.registered) {
            Button b = make(row.hasPlayedDeals ? "Resume" : "Play", Colour::green, Action::play);
            b.countDown = true;
            return b;
        }
        return make("register", Colour::green, Action::registering);
    case 3:
        return make("Voir", Colour::green, Action::see);
    case 4: {
        // Returned as a hidden button, since none would leave the previous button on screen.
        Button b = make("", Colour::green, Action::none);
        b.enabled = false;
        b.visible = false;
        return b;
    }
    default:
        return std::nullopt;
    }
}

QString FederationRowRules::friendsText(qint64 friends, const QString& oneFriend,
                                        const QString& nbFriendsFormat) {
    if (friends <= 0)
        return {};
    if (friends == 1)
        return QStringLiteral(" (%1)").arg(oneFriend);
    return QStringLiteral(" (%1)").arg(Localization::format(nbFriendsFormat, {friends}));
}

std::optional<QString> FederationRowRules::bandText(const Band& band, const QString& specialWord,
                                                    const QString& endowedWord) {
    // Status 4 hides the band whatever its flags say.
    if ((!band.special && !band.endowed) || band.status == 4)
        return std::nullopt;
    // Special wins when both flags are set, and a missing or empty subName falls back to
    // specialWord.
    QString text =
        band.special ? (band.subName && !band.subName->isEmpty() ? *band.subName : specialWord) : endowedWord;
    text = text.toUpper();
    if (band.hasInfoURL)
        text += QStringLiteral(" \u2794");
    return text;
}

bool FederationRowRules::asksForMembership(qint64 categoryID, const std::optional<QString>& licence) {
    return categoryID != kOwnPointsCategory && (!licence || licence->isEmpty());
}

std::optional<QString> FederationRowRules::dealToShow(const std::optional<QJsonArray>& playedDeals,
                                                      qint64 status, bool fromSee) {
    if (!playedDeals || playedDeals->isEmpty())
        return std::nullopt;
    // With deals a, b, c, status 3 reached through play gives a, and the other cases give c. If
    // the chosen entry is unusable the answer is none, without trying its neighbour.
    const QJsonValue deal = !fromSee && status == 3 ? playedDeals->first() : playedDeals->last();
    if (!deal.isString() || deal.toString().isEmpty())
        return std::nullopt;
    return deal.toString();
}

} // namespace qv
