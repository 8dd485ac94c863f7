/*
 * Builds light player records from JSON or from richer player objects, orders them for lists and
 * keeps their connection state in step through the notification center. Setting the connection
 * state posts two notices: one that this record changed, and one with just the id and state, which
 * records read from JSON listen to and copy when the id is theirs. Records must be owned by a
 * shared pointer, because change notices carry one to the record.
 */
#include "records/QVPlayerLight.h"

#include "platform/JsonReader.h"
#include "records/PlayerInfo.h"
#include "records/PlayerNotifications.h"
#include "records/QVQuaPlayer.h"
#include "records/SearchResult.h"

namespace qv {

// The observer's callback holds a bare pointer to this record, so it must go before the record
// does. Id 0 means none was registered, as for records that come straight from create().
QVPlayerLight::~QVPlayerLight() {
    if (m_connectionObserver)
        NotificationCenter::defaultCenter().removeObserver(m_connectionObserver);
}

// The private tag lets make_shared reach the public constructor while steering other code to this
// function, which guarantees the shared ownership postChanged() needs.
QVPlayerLightPtr QVPlayerLight::create() {
    return std::make_shared<QVPlayerLight>(Private());
}

QVPlayerLightPtr QVPlayerLight::playerWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto p = create();
    p->m_notify = false;
    p->m_playerID = r.int64(QStringLiteral("playerID")).value_or(0);
    p->m_pseudo = r.text(QStringLiteral("pseudo"));
    p->m_avatar = r.boolean(QStringLiteral("avatar")).value_or(false);
    p->m_connected = r.boolean(QStringLiteral("connected")).value_or(false);
    p->m_relationMask = r.uint64(QStringLiteral("relationMask")).value_or(0);
    // A top-level country code takes precedence; the nested profile is consulted only when that
    // key is missing.
    if (r.has(QStringLiteral("countryCode"))) {
        p->m_countryCode = r.text(QStringLiteral("countryCode"));
    } else if (const auto profile = r.object(QStringLiteral("profile"))) {
        p->m_countryCode =
            JsonReader(*profile, JsonReader::Mode::Lenient).text(QStringLiteral("countryCode"));
    }
    // A message of 620 characters is stored as its first 500.
    p->m_requestMessage = boundedRequestMessage(r.text(QStringLiteral("requestMessage")));
    if (const auto status = r.object(QStringLiteral("trainingPartnerStatus")))
        p->m_trainingPartnerStatus = TrainingPartnerStatus::statusWithDictionary(*status);
    // Starts once the id is in place, because connectionStatusChanged() filters on it.
    p->startObservingConnection();
    p->m_notify = true;
    return p;
}

// The id has to be set before the first observed setter, since the posted notices carry it.
// Receivers of that first notice see the name and avatar, but not yet the country or relation.
QVPlayerLightPtr QVPlayerLight::playerWithQuaPlayer(const QVQuaPlayer& player) {
    auto p = create();
    p->m_playerID = player.playerID();
    p->m_pseudo = player.pseudo();
    p->m_avatar = player.hasAvatar();
    p->setConnected(player.connected());
    if (player.profile())
        p->m_countryCode = player.profile()->countryCode();
    p->m_requestMessage = player.requestMessage();
    p->setRelationMask(player.relationMask());
    p->setTrainingPartnerStatus(player.trainingPartnerStatus());
    return p;
}

// Sets no training partner status, so a record made this way has no badge until one is given.
QVPlayerLightPtr QVPlayerLight::playerWithSearchResult(const SearchResult& result) {
    auto p = create();
    p->m_playerID = result.playerID();
    p->m_pseudo = result.pseudo();
    p->m_avatar = result.avatar();
    p->setConnected(result.connected());
    p->m_countryCode = result.country();
    p->m_requestMessage = result.requestMessage();
    p->setRelationMask(quint64(result.relationMask()));
    return p;
}

QVPlayerLightPtr QVPlayerLight::playerWitPlayerInfo(const PlayerInfo& info) {
    auto p = create();
    p->m_playerID = info.playerID();
    p->m_pseudo = info.pseudo();
    if (info.profile()) {
        p->m_avatar = info.profile()->hasPhoto();
        p->m_countryCode = info.profile()->countryCode();
    }
    // Announces the player as connected without consulting the source. The relation set next posts
    // a notice too, even though 0 is already its value.
    p->setConnected(true);
    p->setRelationMask(0);
    return p;
}

// Between two pending requests badges and connection are skipped and only the names decide.
// Otherwise an offline player with a badge precedes a connected one without: 1 against 0 badges
// settles it before the connection is looked at.
int QVPlayerLight::compare(const QVPlayerLight& other) const {
    const bool pending = pendingFriendShip();
    const bool otherPending = other.pendingFriendShip();
    if (pending != otherPending)
        return pending ? -1 : 1;
    if (!pending) {
        const int badges = numBadge();
        const int otherBadges = other.numBadge();
        if (badges != otherBadges)
            return badges > otherBadges ? -1 : 1;
        if (m_connected != other.m_connected)
            return m_connected ? -1 : 1;
    }
    // A missing name compares as an empty text and so comes before the others; equal names give 0.
    return m_pseudo.value_or(QString()).compare(other.m_pseudo.value_or(QString()), Qt::CaseInsensitive);
}

bool QVPlayerLight::hasPerPairBadge() const {
    return m_trainingPartnerStatus && m_trainingPartnerStatus->deservesBadge();
}

// Writes the field directly. Going through setConnected() would post the same notification again
// and set off an endless round.
void QVPlayerLight::connectionStatusChanged(const Notification& notification) {
    // Without the validity test a notice lacking an id would convert to 0 and match a record whose
    // id is still 0.
    const QVariant id = notification.userInfo.value(QStringLiteral("playerID"));
    if (!id.isValid() || id.toLongLong() != m_playerID)
        return;
    m_connected = notification.userInfo.value(QStringLiteral("connected")).toBool();
}

QString QVPlayerLight::description() const {
    // The cast prints the id as unsigned, so -1 appears as 18446744073709551615.
    return QString::number(quint64(m_playerID)) + QStringLiteral(" - ") +
           m_pseudo.value_or(QStringLiteral("(null)"));
}

// Doesn't compare with the old value, so setting the same state again posts both notices again.
void QVPlayerLight::setConnected(bool connected) {
    m_connected = connected;
    if (!m_notify)
        return;
    postChanged(QStringLiteral("connected"), connected);
    NotificationCenter::defaultCenter().post(
        kNotifPlayerConnectionStatusChanged, nullptr,
        {{QStringLiteral("playerID"), m_playerID}, {QStringLiteral("connected"), connected}});
}

void QVPlayerLight::setRelationMask(quint64 mask) {
    m_relationMask = mask;
    if (m_notify)
        postChanged(QStringLiteral("relationMask"), mask);
}

void QVPlayerLight::setTrainingPartnerStatus(TrainingPartnerStatusPtr status) {
    m_trainingPartnerStatus = std::move(status);
    // A null status is passed as an invalid QVariant, which postChanged() leaves out of the
    // notice.
    if (m_notify)
        postChanged(QStringLiteral("perPairTrainingItem"),
                    m_trainingPartnerStatus ? QVariant::fromValue(m_trainingPartnerStatus) : QVariant());
}

// The guard keeps it to one registration; a second would overwrite the only id the destructor can
// remove.
void QVPlayerLight::startObservingConnection() {
    if (m_connectionObserver)
        return;
    // Not a QObject: the destructor removes the observer by its id.
    m_connectionObserver = NotificationCenter::defaultCenter().addObserver(
        kNotifPlayerConnectionStatusChanged, nullptr,
        [this](const Notification& n) { connectionStatusChanged(n); });
}

// shared_from_this() throws if no shared pointer owns the record, so this can't be called from the
// constructor or destructor.
void QVPlayerLight::postChanged(const QString& key, const QVariant& value) {
    QVariantMap info{
        {QStringLiteral("playerID"), m_playerID},
        {QStringLiteral("playerLight"), QVariant::fromValue(shared_from_this())},
    };
    // When a value is cleared, receivers still get the notice, but without the key that names the
    // change.
    if (value.isValid())
        info.insert(key, value);
    NotificationCenter::defaultCenter().post(kNotifPlayerChanged, this, info);
}

} // namespace qv
