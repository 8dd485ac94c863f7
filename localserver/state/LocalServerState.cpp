#include "state/LocalServerState.h"

#include "core/GameServer.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace qv::local {

namespace {
// Idle sessions are also swept at every sign-in; this catches a server nobody signs in to.
constexpr int kSweepIntervalMs = 60 * 1000;

qint64 watchdogMs() {
    return Clock::watchdogNow().toMSecsSinceEpoch();
}
} // namespace

LocalServerState::LocalServerState(QObject* parent)
    : QObject(parent) {
    auto* sweep = new QTimer(this);
    connect(sweep, &QTimer::timeout, this, &LocalServerState::endIdleSessions);
    sweep->start(kSweepIntervalMs);
}

bool LocalServerState::open(const QString& path, QString* error) {
    m_path = path;
    // Pictures live as files beside the data file, not inside it.
    m_chat.pictures().setFolder(path + QStringLiteral("-pictures"));
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    m_accounts.fromJson(root.value("accounts").toObject());
    m_games.fromJson(root.value("games").toObject());
    m_relations.fromJson(root.value("relations").toArray());
    m_tournamentBook = root.value("tournaments").toObject();
    m_readNotices.clear();
    const QJsonObject read = root.value("readNotices").toObject();
    for (auto it = read.begin(); it != read.end(); ++it) {
        bool ok = false;
        const qint64 player = it.key().toLongLong(&ok);
        if (!ok)
            continue;
        for (const QJsonValue& id : it.value().toArray())
            if (id.isString())
                m_readNotices[player].insert(id.toString());
    }
    m_chat.fromJson(root.value("chat").toObject());
    m_stores = root.value("stores").toObject();
    Q_EMIT opened();
    return true;
}

void LocalServerState::store(const QString& name, const QJsonObject& data) {
    m_stores.insert(name, data);
    save();
}

void LocalServerState::markNoticesRead(qint64 playerID, const QStringList& ids) {
    QSet<QString>& read = m_readNotices[playerID];
    const qsizetype before = read.size();
    for (const QString& id : ids)
        read.insert(id);
    if (read.size() != before)
        save();
}

QJsonObject LocalServerState::readNoticesJson() const {
    QJsonObject out;
    for (auto it = m_readNotices.begin(); it != m_readNotices.end(); ++it) {
        QStringList ids = it.value().values();
        ids.sort();
        out.insert(QString::number(it.key()), QJsonArray::fromStringList(ids));
    }
    return out;
}

bool LocalServerState::save() {
    if (m_path.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Password hashes live here: readable by the user alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject root{{"version", 1},
                           {"accounts", m_accounts.toJson()},
                           {"games", m_games.toJson()},
                           {"relations", m_relations.toJson()},
                           {"tournaments", m_tournamentBook},
                           {"readNotices", readNoticesJson()},
                           {"chat", m_chat.toJson()},
                           {"stores", m_stores}};
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

QString LocalServerState::openSession(qint64 playerID) {
    endIdleSessions();
    const bool wasOnline = isOnline(playerID);
    QList<const LocalSession*> held;
    for (const LocalSession& s : std::as_const(m_sessions))
        if (s.playerID == playerID)
            held.append(&s);
    if (held.size() >= kMaxSessionsPerPlayer) {
        std::sort(held.begin(), held.end(),
                  [](const LocalSession* a, const LocalSession* b) { return a->opened < b->opened; });
        QStringList oldest;
        for (qsizetype k = 0; k <= held.size() - kMaxSessionsPerPlayer; ++k)
            oldest.append(held.at(k)->id);
        for (const QString& id : std::as_const(oldest))
            endSession(id);
    }
    LocalSession session;
    session.id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    session.playerID = playerID;
    session.lastUsed = watchdogMs();
    session.opened = ++m_sessionsOpened;
    m_sessions.insert(session.id, session);
    if (!wasOnline)
        Q_EMIT presenceChanged(playerID, true);
    return session.id;
}

bool LocalServerState::isIdle(const LocalSession& session) const {
    return watchdogMs() - session.lastUsed > kSessionIdleMs;
}

bool LocalServerState::isSessionValid(const QString& sessionID) const {
    const auto it = m_sessions.constFind(sessionID);
    return it != m_sessions.constEnd() && !isIdle(*it);
}

bool LocalServerState::useSession(const QString& sessionID) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return false;
    if (isIdle(*it)) {
        endSession(sessionID);
        return false;
    }
    it->lastUsed = std::max(it->lastUsed, watchdogMs());
    if (it->away) {
        const qint64 playerID = it->playerID;
        const bool wasOnline = isOnline(playerID);
        it->away = false;
        if (!wasOnline)
            Q_EMIT presenceChanged(playerID, true);
    }
    return true;
}

void LocalServerState::endIdleSessions() {
    QStringList idle;
    for (const LocalSession& s : std::as_const(m_sessions))
        if (isIdle(s))
            idle.append(s.id);
    for (const QString& id : std::as_const(idle))
        endSession(id);
}

std::optional<qint64> LocalServerState::playerForSession(const QString& sessionID) const {
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd() || isIdle(*it))
        return std::nullopt;
    return it->playerID;
}

std::optional<qint64> LocalServerState::playerFor(const RecordedRequest& request) const {
    return playerForSession(QString::fromUtf8(request.header("sessionID")));
}

LocalAccountStore::AccountPtr LocalServerState::accountFor(const RecordedRequest& request) const {
    const std::optional<qint64> player = playerFor(request);
    return player ? m_accounts.byPlayerID(*player) : nullptr;
}

QStringList LocalServerState::sessionsOf(qint64 playerID) const {
    QStringList out;
    for (const LocalSession& s : m_sessions)
        if (s.playerID == playerID && !isIdle(s))
            out.append(s.id);
    out.sort();
    return out;
}

bool LocalServerState::isOnline(qint64 playerID) const {
    for (const LocalSession& s : m_sessions)
        if (s.playerID == playerID && !s.away && !isIdle(s))
            return true;
    return false;
}

void LocalServerState::noteEventSocketClosed(const QString& sessionID) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end() || it->away)
        return;
    const qint64 playerID = it->playerID;
    const bool wasOnline = isOnline(playerID);
    it->away = true;
    if (wasOnline && !isOnline(playerID))
        Q_EMIT presenceChanged(playerID, false);
}

void LocalServerState::endSession(const QString& sessionID) {
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd())
        return;
    const qint64 playerID = it->playerID;
    const bool wasOnline = isOnline(playerID);
    m_sessions.erase(it);
    Q_EMIT sessionEnded(sessionID);
    if (wasOnline && !isOnline(playerID))
        Q_EMIT presenceChanged(playerID, false);
}

qint64 LocalServerState::appendEvent(const QString& sessionID, QJsonObject event) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return -1;
    // Rising even within one millisecond, so that "after lastTS" never skips an event.
    const qint64 timestamp = std::max(Clock::now().toMSecsSinceEpoch(), it->lastTimestamp + 1);
    it->lastTimestamp = timestamp;
    if (!event.contains(QLatin1String("receiverID")))
        event.insert(QStringLiteral("receiverID"), it->playerID);
    if (!event.contains(QLatin1String("senderID")))
        event.insert(QStringLiteral("senderID"), -1);
    it->log.push_back({timestamp, std::move(event)});
    while (it->log.size() > size_t(kMaxLoggedEvents))
        it->log.pop_front();
    Q_EMIT eventAppended(sessionID);
    return timestamp;
}

int LocalServerState::appendEventForPlayer(qint64 playerID, const QJsonObject& event) {
    // Completed once, so that every session's log holds the same body rather than a copy.
    QJsonObject shared = event;
    if (!shared.contains(QLatin1String("receiverID")))
        shared.insert(QStringLiteral("receiverID"), playerID);
    if (!shared.contains(QLatin1String("senderID")))
        shared.insert(QStringLiteral("senderID"), -1);
    int count = 0;
    for (const QString& id : sessionsOf(playerID))
        if (appendEvent(id, shared) >= 0)
            ++count;
    return count;
}

QJsonArray LocalServerState::eventsAfter(const QString& sessionID, qint64 lastTS) const {
    QJsonArray out;
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd())
        return out;
    for (const LoggedEvent& e : it->log) {
        if (e.timestamp <= lastTS)
            continue;
        QJsonObject delivered = e.body;
        delivered.insert(QStringLiteral("timestamp"), e.timestamp);
        out.append(delivered);
    }
    return out;
}

void LocalServerState::acknowledge(const QString& sessionID, qint64 lastTS) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return;
    it->deliveredTS = std::max(it->deliveredTS, lastTS);
    while (!it->log.empty() && it->log.front().timestamp <= it->deliveredTS)
        it->log.pop_front();
}

qint64 LocalServerState::deliveredTS(const QString& sessionID) const {
    return m_sessions.value(sessionID).deliveredTS;
}

void LocalServerState::setTableID(const QString& sessionID, qint64 tableID) {
    const auto it = m_sessions.find(sessionID);
    if (it != m_sessions.end())
        it->tableID = tableID;
}

qint64 LocalServerState::tableID(const QString& sessionID) const {
    return m_sessions.value(sessionID, LocalSession{}).tableID;
}

QJsonObject LocalServerState::event(const QList<QStringList>& fields) {
    QJsonArray list;
    for (const QStringList& f : fields) {
        QJsonObject field;
        static const char* const keys[] = {"name", "value", "data"};
        for (int i = 0; i < 3 && i < f.size(); ++i)
            if (!f.at(i).isEmpty())
                field.insert(QLatin1String(keys[i]), f.at(i));
        list.append(field);
    }
    return QJsonObject{{QStringLiteral("fields"), list}};
}

} // namespace qv::local
