#pragma once

#include "model/ConventionManager.h"
#include "model/SessionInfo.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"

#include <QJsonDocument>
#include <QStringList>

namespace qv::test {

// Stands in for the session object: answers the signed-in player, and holds settings as the session
// does, on the shared catalogue, recording their saves.
class RecordingSession {
public:
    RecordingSession() {
        SessionInfo::install({[this]() -> std::optional<qint64> {
                                  if (!player)
                                      return std::nullopt;
                                  return player->playerID();
                              },
                              {},
                              {}});
    }
    ~RecordingSession() { SessionInfo::reset(); }
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    void attach(PlayerSettings& settings) {
        settings.attach([]() -> ConventionManager& { return ConventionManager::shared(); },
                        [this](const QString& text) { saves << text; });
    }
    // What the session does with a record read from an answer about another player than the one
    // signed in.
    const PlayerInfoPtr& adopt(const PlayerInfoPtr& info) {
        attach(*info->settings());
        return info;
    }

    QStringList saves;
    PlayerInfoPtr player;
};

// A fresh conventions catalogue on the shipped files that believes it runs in France.
inline void installConventions() {
    auto manager = std::make_unique<ConventionManager>();
    manager->setCountryCodeProvider([] { return QStringLiteral("FR"); });
    ConventionManager::setShared(std::move(manager));
}

inline QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline QJsonObject parse(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Counts the posts of one notification for its lifetime, keeping their user info.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const QString& name)
        : m_id(NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const Notification& n) { posts.append(n); })) {}
    ~NotificationRecorder() { NotificationCenter::defaultCenter().removeObserver(m_id); }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    QList<Notification> posts;

private:
    NotificationCenter::ObserverId m_id;
};

} // namespace qv::test
