#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

namespace qv {

// What a scheduled federation tournament row shows, apart from its widgets.
class FederationRowRules {
public:
    FederationRowRules() = delete;

    enum class Colour { red, buttonGrey, green };
    enum class Action { none, registering, play, see };

    struct Button {
        QString titleKey; // a localisation key; empty for none
        Colour colour = Colour::green;
        Action action = Action::none;
        bool enabled = true;
        bool visible = true;
        bool countDown = false; // the period gives way to a count-down to the end
        // The status the row is drawn with: a registered player's status 1 past its start is 2.
        qint32 status = 0;
        bool operator==(const Button&) const = default;
    };

    struct Row {
        qint32 status = 0;
        bool registered = false;
        bool startPassed = false;
        bool endPassed = false;
        bool hasPlayedDeals = false;
    };
    // None for a status the row does not know: the button then keeps its state.
    static std::optional<Button> button(const Row& row);

    // " (one friend)", " (3 friends)" or nothing, with the texts of the keys given.
    static QString friendsText(qint64 friends, const QString& oneFriend, const QString& nbFriendsFormat);

    struct Band {
        bool special = false;
        bool endowed = false;
        std::optional<QString> subName;
        bool hasInfoURL = false;
        qint32 status = 0;
    };
    // None when the band is hidden; else its text in capitals, with the localised words given.
    static std::optional<QString> bandText(const Band& band, const QString& specialWord,
                                           const QString& endowedWord);

    // The service's own points federation takes no membership number.
    static constexpr qint64 kOwnPointsCategory = 20;
    // Registering or starting the instant tournament first asks about the missing membership number.
    static bool asksForMembership(qint64 categoryID, const std::optional<QString>& licence);

    // The played deal the deal result opens on: the first of a tournament over for the player when
    // reached through play, else the last. None without a played deal.
    static std::optional<QString> dealToShow(const std::optional<QJsonArray>& playedDeals, qint64 status,
                                             bool fromSee);
};

} // namespace qv
