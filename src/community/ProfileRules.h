#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QVariant;

namespace qv {

// What the player profile page decides without its widgets: which page a player gets, how its
// content fits the window, the relation masks its buttons send and how the buttons look.
class ProfileRules {
public:
    ProfileRules() = delete;

    static constexpr qint64 kRobotID = -2;

    // Fixed when the page builds its views.
    enum class Variant { robot, own, other };
    static Variant variantFor(qint64 playerID, std::optional<qint64> signedInID);

    // Whether the content follows the window's right and bottom edges; otherwise it keeps its own
    // size and scrolls.
    struct ContentFit {
        bool pinRight = false;
        bool pinBottom = false;
    };
    static ContentFit contentFit(const QSize& window);

    // The mask taken from the record at the click, as each action sends it.
    static qint64 followToggled(qint64 mask) { return mask ^ 1; }
    static qint64 friendRequested(qint64 mask) { return mask | 4; }
    static qint64 friendRemoved(qint64 mask) { return mask & ~qint64(1 | 2 | 4); }
    static qint64 requestCancelled(qint64 mask) { return mask & ~qint64(2 | 4 | 16); }
    static constexpr qint64 kBlockMask = 8;
    static constexpr qint64 kUnblockMask = 0;

    // One relation button: its picture, the key of its caption and whether it takes clicks.
    struct Button {
        QString image;
        QString captionKey;
        bool enabled = true;
        bool operator==(const Button&) const = default;
    };
    struct RelationButtons {
        Button friendButton;
        Button follow;
        Button block;
    };
    static RelationButtons relationButtons(qint64 mask);

    // The first name, a space only between two parts, then the last name.
    static QString nameLine(const QString& firstName, const QString& lastName);
    // The key of the played-deals caption: singular for 0 and 1.
    static QString playedDealsKey(qint64 numPlayedDeals);
    // "not ranked / 1254)" for rank −1, else "3rd / 1254" from the ordinal text of the rank.
    static QString rankText(qint64 rank, qint64 playerCount, const QString& notRanked,
                            const QString& ordinalRank);
    // A player id carried by a notification: a whole number only, never a text.
    static std::optional<qint64> playerIDOf(const QVariant& value);
};

} // namespace qv
