/*
 * Declares a shared player record that combines stored profile data with a connection state
 * updated by notifications. Construction passes through the static factories, and reading a
 * dictionary also starts the subscription. The relation masks are kept as raw bits and decoded on
 * each query, while badges and list order are derived from the current fields. Most setters only
 * store their value; those for the unread count and the duel history also post a change. Code
 * showing or sorting players must therefore refresh itself after the silent setters.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "records/Club.h"
#include "records/DuelHistory.h"
#include "records/Federation.h"
#include "records/Profile.h"
#include "records/SeriesStatus.h"
#include "records/TrainingPartnerStatus.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// The forward declaration lets the pointer alias exist before the class, whose own factories
// return it.
class QVQuaPlayer;
using QVQuaPlayerPtr = std::shared_ptr<QVQuaPlayer>;

// Another player as the profile page shows them. A record read from a dictionary follows
// kNotifPlayerConnectionStatusChanged until it dies. Dates are UTC on whole seconds.
class QVQuaPlayer : public std::enable_shared_from_this<QVQuaPlayer> {
    // Only members can name this tag, so outside code cannot construct a record directly. The
    // explicit constructor also stops callers from passing {} in its place.
    struct Private {
        explicit Private() = default;
    };

public:
    // Public because std::make_shared constructs the object from outside the class; the tag keeps
    // create() as the way in.
    explicit QVQuaPlayer(Private) {}
    ~QVQuaPlayer();
    // A copy would hold the same observer id, and the first of the two to die would end the
    // subscription of the other.
    QVQuaPlayer(const QVQuaPlayer&) = delete;
    QVQuaPlayer& operator=(const QVQuaPlayer&) = delete;

    // Returns a record with default fields and no subscription, so its connected flag does not
    // follow notifications.
    static QVQuaPlayerPtr create();
    // Posts nothing while reading; numbers also accepted as numeric texts.
    static QVQuaPlayerPtr playerWithDictionary(const QJsonObject& dictionary);
    // Same result as playerWithDictionary(), including the subscription, under the name that Club
    // and Federation also use.
    static QVQuaPlayerPtr fromDictionary(const QJsonObject& dictionary) {
        return playerWithDictionary(dictionary);
    }

    // Relation bits of a mask as the server sends it; a negative mask has none.
    static bool isRequestingFriendShip(qint64 mask) { return mask >= 0 && (mask & 16); }
    // The sign test is needed because -1 has every bit set and would otherwise answer yes to each
    // question.
    static bool pendingFriendShip(qint64 mask) { return mask >= 0 && (mask & 4); }
    // Bits combine freely: mask 6 is 4 + 2, so both this and the pending test are true, while 16
    // gives false for both.
    static bool isFriend(qint64 mask) { return mask >= 0 && (mask & 2); }

    // The member versions read the stored unsigned mask, so they need no sign test. A mask of 3
    // means follower and friend at once.
    bool isFollower() const { return m_relationMask & 1; }
    bool isFriend() const { return m_relationMask & 2; }
    // This answer also decides the first step of compare(), placing the player ahead of those
    // without the bit.
    bool pendingFriendShip() const { return m_relationMask & 4; }
    // Reads the same bit value as hasBlockedMe() but from the other mask, so the two answers are
    // independent.
    bool isBlocked() const { return m_relationMask & 8; }
    bool isRequestingFriendShip() const { return m_relationMask & 16; }
    // This player has blocked the signed-in player.
    bool hasBlockedMe() const { return m_relationMaskOther & 8; }
    // An empty team id counts as no team; the team name and rank play no part.
    bool hasATeam() const { return m_teamID && !m_teamID->isEmpty(); }

    // False while there is no training partner status.
    bool hasPerPairBadge() const;
    int numBadge(bool unused = false) const;

    // As on the light record: negative when this one comes first.
    int compare(const QVQuaPlayer& other) const;
    // Suits std::sort, but both pointers must be non-null, and the fields compared must not change
    // during the sort.
    static bool lessThan(const QVQuaPlayerPtr& a, const QVQuaPlayerPtr& b) { return a->compare(*b) < 0; }

    // Acts only when the notification carries this player's id, and posts no change of its own.
    void connectionStatusChanged(const Notification& notification);
    QString description() const;

    qint64 playerID() const { return m_playerID; }
    // The subscription tests the id on each delivery, so a new id takes effect for the next
    // notification without subscribing again.
    void setPlayerID(qint64 v) { m_playerID = v; }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    bool hasAvatar() const { return m_hasAvatar; }
    void setHasAvatar(bool v) { m_hasAvatar = v; }
    // Changes through connectionStatusChanged.
    bool connected() const { return m_connected; }
    quint64 relationMask() const { return m_relationMask; }
    // Changing the bit with value 4 can move the player in a sorted list, yet nothing is posted.
    void setRelationMask(quint64 v) { m_relationMask = v; }
    quint64 relationMaskOther() const { return m_relationMaskOther; }
    void setRelationMaskOther(quint64 v) { m_relationMaskOther = v; }
    qint64 numUnreadMessage() const { return m_numUnreadMessage; }
    // Posts on each call, even when the count is the same, so the record must be owned by a shared
    // pointer.
    void setNumUnreadMessage(qint64 count);
    const std::optional<QString>& requestMessage() const { return m_requestMessage; }
    void setRequestMessage(std::optional<QString> v) { m_requestMessage = std::move(v); }
    qint64 numFriends() const { return m_numFriends; }
    void setNumFriends(qint64 v) { m_numFriends = v; }
    qint64 numFollowers() const { return m_numFollowers; }
    void setNumFollowers(qint64 v) { m_numFollowers = v; }
    qint64 numPlayedDeals() const { return m_numPlayedDeals; }
    void setNumPlayedDeals(qint64 v) { m_numPlayedDeals = v; }
    const ProfilePtr& profile() const { return m_profile; }
    // Replaces the pointer silently, unlike setDuelHistory().
    void setProfile(ProfilePtr v) { m_profile = std::move(v); }
    const DuelHistoryPtr& duelHistory() const { return m_duelHistory; }
    // Takes null to clear the history; listeners are told either way.
    void setDuelHistory(DuelHistoryPtr history);
    const TrainingPartnerStatusPtr& trainingPartnerStatus() const { return m_trainingPartnerStatus; }
    // The new status changes hasPerPairBadge() at once, and with it the order given by compare().
    void setTrainingPartnerStatus(TrainingPartnerStatusPtr v) { m_trainingPartnerStatus = std::move(v); }
    const SeriesStatusPtr& serieStatus() const { return m_serieStatus; }
    void setSerieStatus(SeriesStatusPtr v) { m_serieStatus = std::move(v); }
    qint64 nbDuelWin() const { return m_nbDuelWin; }
    void setNbDuelWin(qint64 v) { m_nbDuelWin = v; }
    qint64 nbDuelLost() const { return m_nbDuelLost; }
    void setNbDuelLost(qint64 v) { m_nbDuelLost = v; }
    qint64 nbDuelDraw() const { return m_nbDuelDraw; }
    void setNbDuelDraw(qint64 v) { m_nbDuelDraw = v; }
    const std::optional<QString>& serieBest() const { return m_serieBest; }
    void setSerieBest(std::optional<QString> v) { m_serieBest = std::move(v); }
    qint32 serieBestRank() const { return m_serieBestRank; }
    void setSerieBestRank(qint32 v) { m_serieBestRank = v; }
    const std::optional<QDateTime>& serieBestPeriodStart() const { return m_serieBestPeriodStart; }
    void setSerieBestPeriodStart(std::optional<QDateTime> v) { m_serieBestPeriodStart = std::move(v); }
    const std::optional<QDateTime>& serieBestPeriodEnd() const { return m_serieBestPeriodEnd; }
    void setSerieBestPeriodEnd(std::optional<QDateTime> v) { m_serieBestPeriodEnd = std::move(v); }
    const std::optional<QDateTime>& dateLastMessage() const { return m_dateLastMessage; }
    void setDateLastMessage(std::optional<QDateTime> v) { m_dateLastMessage = std::move(v); }
    qint64 conventionProfil() const { return m_conventionProfil; }
    void setConventionProfil(qint64 v) { m_conventionProfil = v; }
    const std::optional<QString>& conventionValue() const { return m_conventionValue; }
    void setConventionValue(std::optional<QString> v) { m_conventionValue = std::move(v); }
    qint64 cardsConventionProfil() const { return m_cardsConventionProfil; }
    void setCardsConventionProfil(qint64 v) { m_cardsConventionProfil = v; }
    const std::optional<QString>& cardsConventionValue() const { return m_cardsConventionValue; }
    void setCardsConventionValue(std::optional<QString> v) { m_cardsConventionValue = std::move(v); }
    bool messageOnlyFriend() const { return m_messageOnlyFriend; }
    void setMessageOnlyFriend(bool v) { m_messageOnlyFriend = v; }
    bool duelOnlyFriend() const { return m_duelOnlyFriend; }
    void setDuelOnlyFriend(bool v) { m_duelOnlyFriend = v; }
    bool duelsNotPublic() const { return m_duelsNotPublic; }
    void setDuelsNotPublic(bool v) { m_duelsNotPublic = v; }
    const std::optional<QString>& teamName() const { return m_teamName; }
    void setTeamName(std::optional<QString> v) { m_teamName = std::move(v); }
    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(std::optional<QString> v) { m_teamID = std::move(v); }
    const std::optional<QString>& teamDivision() const { return m_teamDivision; }
    void setTeamDivision(std::optional<QString> v) { m_teamDivision = std::move(v); }
    qint64 teamRank() const { return m_teamRank; }
    void setTeamRank(qint64 v) { m_teamRank = v; }
    qint64 teamNbTeams() const { return m_teamNbTeams; }
    void setTeamNbTeams(qint64 v) { m_teamNbTeams = v; }
    double averagePerformanceIMP() const { return m_averagePerformanceIMP; }
    // Keeps full double precision, whereas a value read from a dictionary has passed through
    // float. Setting 0.1 and reading 0.1 thus give values that are not equal.
    void setAveragePerformanceIMP(double v) { m_averagePerformanceIMP = v; }
    double averagePerformanceMP() const { return m_averagePerformanceMP; }
    void setAveragePerformanceMP(double v) { m_averagePerformanceMP = v; }
    qint64 averagePerformanceRank() const { return m_averagePerformanceRank; }
    void setAveragePerformanceRank(qint64 v) { m_averagePerformanceRank = v; }
    qint64 averagePerformanceNbPlayers() const { return m_averagePerformanceNbPlayers; }
    void setAveragePerformanceNbPlayers(qint64 v) { m_averagePerformanceNbPlayers = v; }
    qint64 quavindelPoints() const { return m_quavindelPoints; }
    void setQuavindelPoints(qint64 v) { m_quavindelPoints = v; }
    qint64 quavindelPointsRank() const { return m_quavindelPointsRank; }
    void setQuavindelPointsRank(qint64 v) { m_quavindelPointsRank = v; }
    qint64 quavindelPointsNbPlayers() const { return m_quavindelPointsNbPlayers; }
    void setQuavindelPointsNbPlayers(qint64 v) { m_quavindelPointsNbPlayers = v; }
    const FederationPtr& federation() const { return m_federation; }
    void setFederation(FederationPtr v) { m_federation = std::move(v); }
    const ClubPtr& club() const { return m_club; }
    void setClub(ClubPtr v) { m_club = std::move(v); }
    // The other setters leave this flag alone, so a caller that edits the record must call
    // setDirty() itself if the edit should count.
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }

private:
    // Called once the dictionary has been read; repeated calls do nothing.
    void startObservingConnection();
    // Adds the value under the key, beside the player and its id, unless the value is invalid.
    void postChanged(const QString& key, const QVariant& value);

    // Zero until an id is read or set.
    qint64 m_playerID = 0;
    // Absent and empty are distinct here: description() prints "(null)" for the first and nothing
    // for the second, though compare() treats them alike.
    std::optional<QString> m_pseudo;
    bool m_hasAvatar = false;
    // Starts from the dictionary and then follows notifications; there is no setter.
    bool m_connected = false;
    // Bits used here are 1 follower, 2 friend, 4 pending, 8 blocked and 16 requesting; other bits
    // are stored untouched.
    quint64 m_relationMask = 0;
    quint64 m_relationMaskOther = 0;
    qint64 m_numUnreadMessage = 0;
    std::optional<QString> m_requestMessage;
    qint64 m_numFriends = 0;
    qint64 m_numFollowers = 0;
    qint64 m_numPlayedDeals = 0;
    // The nested records are shared pointers that may be null, and a getter's reference to one is
    // valid only as long as this player lives.
    ProfilePtr m_profile;
    DuelHistoryPtr m_duelHistory;
    TrainingPartnerStatusPtr m_trainingPartnerStatus;
    SeriesStatusPtr m_serieStatus;
    qint64 m_nbDuelWin = 0;
    qint64 m_nbDuelLost = 0;
    qint64 m_nbDuelDraw = 0;
    std::optional<QString> m_serieBest;
    qint32 m_serieBestRank = 0;
    std::optional<QDateTime> m_serieBestPeriodStart;
    std::optional<QDateTime> m_serieBestPeriodEnd;
    // Stays empty when the dictionary gives 0 or no value.
    std::optional<QDateTime> m_dateLastMessage;
    qint64 m_conventionProfil = 0;
    std::optional<QString> m_conventionValue;
    qint64 m_cardsConventionProfil = 0;
    std::optional<QString> m_cardsConventionValue;
    bool m_messageOnlyFriend = false;
    bool m_duelOnlyFriend = false;
    bool m_duelsNotPublic = false;
    std::optional<QString> m_teamName;
    std::optional<QString> m_teamID;
    std::optional<QString> m_teamDivision;
    qint64 m_teamRank = 0;
    qint64 m_teamNbTeams = 0;
    double m_averagePerformanceIMP = 0.0;
    double m_averagePerformanceMP = 0.0;
    qint64 m_averagePerformanceRank = 0;
    qint64 m_averagePerformanceNbPlayers = 0;
    qint64 m_quavindelPoints = 0;
    qint64 m_quavindelPointsRank = 0;
    qint64 m_quavindelPointsNbPlayers = 0;
    FederationPtr m_federation;
    ClubPtr m_club;
    bool m_dirty = false;
    // Zero means not subscribed. Both the guard against a second subscription and the destructor
    // rely on this.
    NotificationCenter::ObserverId m_connectionObserver = 0;
};

} // namespace qv

// Lets the pointers travel inside a QVariant, as the change notification requires. The macro
// specialises a Qt template, so it must stand outside the namespace.
Q_DECLARE_METATYPE(qv::QVQuaPlayerPtr)
Q_DECLARE_METATYPE(qv::DuelHistoryPtr)
