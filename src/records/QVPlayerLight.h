#pragma once

#include "platform/NotificationCenter.h"
#include "records/TrainingPartnerStatus.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PlayerInfo;
class QVQuaPlayer;
class SearchResult;
class QVPlayerLight;
using QVPlayerLightPtr = std::shared_ptr<QVPlayerLight>;

// Another player as lists show it. The observed setters announce changes with kNotifPlayerChanged;
// a record read from a dictionary follows kNotifPlayerConnectionStatusChanged until it dies.
class QVPlayerLight : public std::enable_shared_from_this<QVPlayerLight> {
    struct Private {
        explicit Private() = default;
    };

public:
    // Relation of the signed-in player with this player.
    enum RelationBit : quint64 {
        Follower = 1,
        Friend = 2,
        PendingFriendShip = 4,
        Blocked = 8,
        RequestingFriendShip = 16,
    };

    // A friend request's message is another player's text: longer ones are cut when read, and the
    // user's own is refused before it is sent.
    static constexpr qsizetype kMaxRequestMessage = 500;
    static std::optional<QString> boundedRequestMessage(std::optional<QString> message) {
        if (message && message->size() > kMaxRequestMessage)
            message->truncate(kMaxRequestMessage);
        return message;
    }

    explicit QVPlayerLight(Private) {}
    ~QVPlayerLight();
    QVPlayerLight(const QVPlayerLight&) = delete;
    QVPlayerLight& operator=(const QVPlayerLight&) = delete;

    // Empty; posts when changed, follows no connection notification.
    static QVPlayerLightPtr create();
    // Posts nothing while reading; numbers also accepted as numeric texts.
    static QVPlayerLightPtr playerWithDictionary(const QJsonObject& dictionary);
    static QVPlayerLightPtr fromDictionary(const QJsonObject& dictionary) {
        return playerWithDictionary(dictionary);
    }
    // These three fill the record through the observed setters, so every other record of the same
    // player takes over the connection state.
    static QVPlayerLightPtr playerWithQuaPlayer(const QVQuaPlayer& player);
    static QVPlayerLightPtr playerWithSearchResult(const SearchResult& result);
    static QVPlayerLightPtr playerWitPlayerInfo(const PlayerInfo& info);

    // Same player id.
    template <typename Record> bool isEqual(const Record& other) const {
        return m_playerID == other.playerID();
    }
    // Order of player lists: pending friendships first, then more badges, then connected players,
    // then pseudos without regard to case. Negative when this one comes first.
    int compare(const QVPlayerLight& other) const;
    static bool lessThan(const QVPlayerLightPtr& a, const QVPlayerLightPtr& b) { return a->compare(*b) < 0; }

    bool isFollower() const { return m_relationMask & Follower; }
    bool isFriend() const { return m_relationMask & Friend; }
    bool pendingFriendShip() const { return m_relationMask & PendingFriendShip; }
    bool isBlocked() const { return m_relationMask & Blocked; }
    // The pending request was sent by the signed-in player.
    bool isRequestingFriendShip() const { return m_relationMask & RequestingFriendShip; }

    bool hasPerPairBadge() const;
    int numBadge() const { return hasPerPairBadge() ? 1 : 0; }

    void connectionStatusChanged(const Notification& notification);
    QString description() const;

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    bool avatar() const { return m_avatar; }
    void setAvatar(bool v) { m_avatar = v; }
    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    const std::optional<QString>& requestMessage() const { return m_requestMessage; }
    void setRequestMessage(std::optional<QString> v) { m_requestMessage = std::move(v); }
    quint64 relationMask() const { return m_relationMask; }
    void setRelationMask(quint64 mask);
    const TrainingPartnerStatusPtr& trainingPartnerStatus() const { return m_trainingPartnerStatus; }
    void setTrainingPartnerStatus(TrainingPartnerStatusPtr status);

private:
    void startObservingConnection();
    void postChanged(const QString& key, const QVariant& value);

    qint64 m_playerID = 0;
    std::optional<QString> m_pseudo;
    bool m_avatar = false;
    bool m_connected = false;
    std::optional<QString> m_countryCode;
    std::optional<QString> m_requestMessage;
    quint64 m_relationMask = 0;
    TrainingPartnerStatusPtr m_trainingPartnerStatus;
    bool m_notify = true;
    NotificationCenter::ObserverId m_connectionObserver = 0;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::QVPlayerLightPtr)
Q_DECLARE_METATYPE(qv::TrainingPartnerStatusPtr)
