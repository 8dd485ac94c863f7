/*
 * Reads a player from a JSON dictionary, ranks players for lists and keeps the connected flag
 * current. Reading creates a record with its defaults, overwrites the fields the dictionary
 * supplies, and subscribes to connection notifications at the end; the destructor cancels that
 * subscription. The setters for unread messages and duel history store the value, then announce it
 * through one shared posting method that passes the record itself as a shared pointer. Records
 * must therefore be owned by a shared pointer, which the factory ensures.
 */
#include "records/QVQuaPlayer.h"

#include "platform/JsonReader.h"
#include "records/PlayerNotifications.h"

namespace qv {

QVQuaPlayer::~QVQuaPlayer() {
    // Zero means this record never subscribed, as with one made by create() alone.
    if (m_connectionObserver)
        NotificationCenter::defaultCenter().removeObserver(m_connectionObserver);
}

QVQuaPlayerPtr QVQuaPlayer::create() {
    return std::make_shared<QVQuaPlayer>(Private());
}

QVQuaPlayerPtr QVQuaPlayer::playerWithDictionary(const QJsonObject& dictionary) {
    // The readers below write straight into the record, so a value that cannot be read leaves the
    // default from the header in place.
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto p = create();
    QVQuaPlayer& q = *p;
    const auto int64 = [&r](const char* key, qint64& field) {
        field = r.int64(QLatin1String(key)).value_or(field);
    };
    const auto uint64 = [&r](const char* key, quint64& field) {
        field = r.uint64(QLatin1String(key)).value_or(field);
    };
    const auto flag = [&r](const char* key, bool& field) {
        field = r.boolean(QLatin1String(key)).value_or(field);
    };
    // An unread text stays empty as an optional, which description() tells apart from an empty
    // string.
    const auto text = [&r](const char* key, std::optional<QString>& field) {
        if (const auto v = r.text(QLatin1String(key)))
            field = v;
    };
    const auto date = [&r](const char* key, std::optional<QDateTime>& field) {
        if (const auto v = r.msDate(QLatin1String(key)))
            field = v;
    };
    // The value is narrowed to single precision and widened again, so 0.1 is stored as about
    // 0.100000001490116.
    const auto single = [&r](const char* key, double& field) {
        if (const auto v = r.real(QLatin1String(key)))
            field = double(float(*v));
    };

    int64("playerID", q.m_playerID);
    text("pseudo", q.m_pseudo);
    flag("avatar", q.m_hasAvatar);
    flag("connected", q.m_connected);
    uint64("relationMask", q.m_relationMask);
    uint64("relationMaskOther", q.m_relationMaskOther);
    int64("nbMessageNotRead", q.m_numUnreadMessage);
    text("requestMessage", q.m_requestMessage);
    int64("nbFriends", q.m_numFriends);
    int64("nbFollowers", q.m_numFollowers);
    int64("nbDealPlayed", q.m_numPlayedDeals);
    // Nested records are built when their object is present; otherwise the pointer stays null, and
    // users such as hasPerPairBadge() must test it.
    if (const auto o = r.object(QStringLiteral("profile")))
        q.m_profile = Profile::profileWithDictionary(*o);
    if (const auto o = r.object(QStringLiteral("duelHistory")))
        q.m_duelHistory = DuelHistory::fromDictionnary(*o);
    if (const auto o = r.object(QStringLiteral("trainingPartnerStatus")))
        q.m_trainingPartnerStatus = TrainingPartnerStatus::statusWithDictionary(*o);
    if (const auto o = r.object(QStringLiteral("serieStatus")))
        q.m_serieStatus = SeriesStatus::statusWithDictionary(*o);
    int64("nbDuelWin", q.m_nbDuelWin);
    int64("nbDuelLost", q.m_nbDuelLost);
    int64("nbDuelDraw", q.m_nbDuelDraw);
    text("serieBest", q.m_serieBest);
    q.m_serieBestRank = r.int32(QStringLiteral("serieBestRank")).value_or(q.m_serieBestRank);
    date("serieBestPeriodStart", q.m_serieBestPeriodStart);
    date("serieBestPeriodEnd", q.m_serieBestPeriodEnd);
    // Zero stands for no message, so the date stays empty instead of becoming 1 January 1970.
    if (const auto ms = r.int64(QStringLiteral("dateLastMessage")); ms && *ms != 0)
        q.m_dateLastMessage = JsonReader::dateFromMSecsTruncated(*ms);
    int64("conventionProfil", q.m_conventionProfil);
    text("conventionValue", q.m_conventionValue);
    int64("cardsConventionProfil", q.m_cardsConventionProfil);
    text("cardsConventionValue", q.m_cardsConventionValue);
    flag("messageOnlyFriend", q.m_messageOnlyFriend);
    flag("duelOnlyFriend", q.m_duelOnlyFriend);
    flag("duelsNotPublic", q.m_duelsNotPublic);
    text("teamName", q.m_teamName);
    text("teamID", q.m_teamID);
    text("teamDivision", q.m_teamDivision);
    int64("teamRank", q.m_teamRank);
    int64("teamNbTeams", q.m_teamNbTeams);
    single("averagePerformanceIMP", q.m_averagePerformanceIMP);
    single("averagePerformanceMP", q.m_averagePerformanceMP);
    int64("averagePerformanceRank", q.m_averagePerformanceRank);
    int64("averagePerformanceNbPlayers", q.m_averagePerformanceNbPlayers);
    int64("quavindelPoints", q.m_quavindelPoints);
    int64("quavindelPointsRank", q.m_quavindelPointsRank);
    int64("quavindelPointsNbPlayers", q.m_quavindelPointsNbPlayers);
    if (const auto o = r.object(QStringLiteral("federation")))
        q.m_federation = Federation::fromDictionary(*o);
    if (const auto o = r.object(QStringLiteral("club")))
        q.m_club = Club::fromDictionary(*o);

    // Subscribing comes after the id is read, because the handler compares incoming ids with
    // m_playerID.
    q.startObservingConnection();
    q.m_dirty = false;
    return p;
}

bool QVQuaPlayer::hasPerPairBadge() const {
    return m_trainingPartnerStatus && m_trainingPartnerStatus->deservesBadge();
}

// The argument is ignored; the result is 0 or 1.
int QVQuaPlayer::numBadge(bool) const {
    return hasPerPairBadge() ? 1 : 0;
}

// Pending requests come first, and two pending players are ordered by name alone. Other players go
// by badge, then connection, then name: a connected "b" comes before a disconnected "a" when their
// badges are equal.
int QVQuaPlayer::compare(const QVQuaPlayer& other) const {
    const bool pending = pendingFriendShip();
    const bool otherPending = other.pendingFriendShip();
    if (pending != otherPending)
        return pending ? -1 : 1;
    if (!pending) {
        const int badges = numBadge(false);
        const int otherBadges = other.numBadge(false);
        if (badges != otherBadges)
            return badges > otherBadges ? -1 : 1;
        if (m_connected != other.m_connected)
            return m_connected ? -1 : 1;
    }
    // A missing name sorts as an empty one, and names differing only in case compare as 0.
    return m_pseudo.value_or(QString()).compare(other.m_pseudo.value_or(QString()), Qt::CaseInsensitive);
}

void QVQuaPlayer::connectionStatusChanged(const Notification& notification) {
    // The notification may concern another player. The validity test matters because an invalid
    // variant converts to 0, which would match a record whose id is still the default.
    const QVariant id = notification.userInfo.value(QStringLiteral("playerID"));
    if (!id.isValid() || id.toLongLong() != m_playerID)
        return;
    // A missing "connected" entry converts to false, so the player then shows as disconnected.
    m_connected = notification.userInfo.value(QStringLiteral("connected")).toBool();
}

// The id is printed as unsigned, so -1 appears as 18446744073709551615.
QString QVQuaPlayer::description() const {
    return QString::number(quint64(m_playerID)) + QStringLiteral(" - ") +
           m_pseudo.value_or(QStringLiteral("(null)"));
}

void QVQuaPlayer::setNumUnreadMessage(qint64 count) {
    m_numUnreadMessage = count;
    postChanged(QStringLiteral("numUnreadMessage"), count);
}

// A null history is accepted and announced without a "duelHistory" entry.
void QVQuaPlayer::setDuelHistory(DuelHistoryPtr history) {
    m_duelHistory = std::move(history);
    postChanged(QStringLiteral("duelHistory"),
                m_duelHistory ? QVariant::fromValue(m_duelHistory) : QVariant());
}

// The early return keeps one subscription per record; a second would overwrite the stored id, and
// the destructor could then remove only the newer one. The callback captures a raw this, so it
// must not outlive the record.
void QVQuaPlayer::startObservingConnection() {
    if (m_connectionObserver)
        return;
    // Not a QObject: the destructor removes the observer by its id.
    m_connectionObserver = NotificationCenter::defaultCenter().addObserver(
        kNotifPlayerConnectionStatusChanged, nullptr,
        [this](const Notification& n) { connectionStatusChanged(n); });
}

// shared_from_this() throws std::bad_weak_ptr if no shared pointer owns the record, so this cannot
// be called from a constructor or the destructor.
void QVQuaPlayer::postChanged(const QString& key, const QVariant& value) {
    QVariantMap info{
        {QStringLiteral("playerID"), m_playerID},
        {QStringLiteral("player"), QVariant::fromValue(shared_from_this())},
    };
    // An invalid value leaves its key out; a valid 0 is still inserted, so an unread count of 0
    // reaches listeners.
    if (value.isValid())
        info.insert(key, value);
    NotificationCenter::defaultCenter().post(kNotifPlayerChanged, this, info);
}

} // namespace qv
