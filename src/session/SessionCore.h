#pragma once

#include "records/DuelHistory.h"
#include "records/PlayerInfo.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "server/ContextInfo.h"
#include "server/Error.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class CoreServer;
class GameStarters;
class Navigator;
class QVCache;
class SessionShell;

// What the session's players and summaries reach of the session object, which implements it
// through a small adapter; they never include the session object's header.
class SessionCore {
public:
    virtual ~SessionCore() = default;

    // The session object as a QObject: the context of connections and queued calls, and the
    // sender of its notifications.
    virtual QObject* sessionObject() = 0;
    virtual quint64 sessionGeneration() const = 0;
    virtual CoreServer& coreServer() const = 0;
    virtual SessionShell* shell() const = 0;
    virtual Navigator* navigator() const = 0;
    virtual PlayerInfoPtr player() const = 0;
    virtual void setPlayerInfo(PlayerInfoPtr info) = 0;
    virtual ContextInfoPtr contextInfo() const = 0;
    virtual QVCache& cache() const = 0;
    virtual GameStarters& starters() = 0;
    // The players this installation signed in as on the current server.
    virtual QList<qint64> ownPlayerIDs() const { return {}; }

    // The players and the summaries reach each other through these.
    virtual QVPlayerLightPtr playerWithID(qint64 playerID) const = 0;
    virtual void loadPlayer(qint64 playerID,
                            std::function<void(const QVQuaPlayerPtr&, const ErrorPtr&)> completion) = 0;
    virtual void markDuelsDirty() = 0;
    virtual void updateDuelHistory(const DuelHistoryPtr& history) = 0;

    // The session as it was when a call was made: true while that session lasts, so that an
    // answer belonging to a finished session is dropped.
    class Ref {
    public:
        explicit Ref(SessionCore& core)
            : m_core(&core)
            , m_object(core.sessionObject())
            , m_generation(core.sessionGeneration()) {}
        explicit operator bool() const { return m_object && m_core->sessionGeneration() == m_generation; }
        SessionCore* operator->() const { return m_core; }
        SessionCore& operator*() const { return *m_core; }
        QObject* object() const { return m_object.data(); }

    private:
        SessionCore* m_core;
        QPointer<QObject> m_object;
        quint64 m_generation;
    };
};

} // namespace qv
