/*
 * Holds a broadcast table: its teams, four players, room type, status, video, watcher count and
 * chat rooms. Teams and players are shared pointers that start null, so readers must check them.
 * The setters are independent: replacing a team does not touch the players, and nothing checks
 * that they fit together. The chat lookup scans the current room list, so changes made through the
 * list reference show in the next call.
 */
#pragma once

#include "records/QVTVChat.h"
#include "records/QVTVPlayer.h"
#include "records/QVTVStatus.h"
#include "records/QVTVTeam.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVTable;
using QVTVTablePtr = std::shared_ptr<QVTVTable>;

// One broadcast table of a match; also the value of a TABLE game event.
class QVTVTable {
public:
    QVTVTable() = default;
    static QVTVTablePtr fromDictionary(const QJsonObject& dictionary);

    qint64 index() const { return m_index; }
    void setIndex(qint64 v) { m_index = v; }
    const std::optional<QString>& tableID() const { return m_tableID; }
    void setTableID(const std::optional<QString>& v) { m_tableID = v; }
    const QVTVTeamPtr& teamNS() const { return m_teamNS; }
    void setTeamNS(const QVTVTeamPtr& v) { m_teamNS = v; }
    const QVTVTeamPtr& teamEW() const { return m_teamEW; }
    void setTeamEW(const QVTVTeamPtr& v) { m_teamEW = v; }
    const QVTVPlayerPtr& playerNorth() const { return m_playerNorth; }
    void setPlayerNorth(const QVTVPlayerPtr& v) { m_playerNorth = v; }
    const QVTVPlayerPtr& playerEast() const { return m_playerEast; }
    void setPlayerEast(const QVTVPlayerPtr& v) { m_playerEast = v; }
    const QVTVPlayerPtr& playerSouth() const { return m_playerSouth; }
    void setPlayerSouth(const QVTVPlayerPtr& v) { m_playerSouth = v; }
    const QVTVPlayerPtr& playerWest() const { return m_playerWest; }
    void setPlayerWest(const QVTVPlayerPtr& v) { m_playerWest = v; }
    QVTVRoomType roomType() const { return m_roomType; }
    void setRoomType(QVTVRoomType v) { m_roomType = v; }
    const std::optional<QString>& videoId() const { return m_videoId; }
    void setVideoId(const std::optional<QString>& v) { m_videoId = v; }
    QVTVStatus liveStatus() const { return m_liveStatus; }
    void setLiveStatus(QVTVStatus v) { m_liveStatus = v; }
    qint64 nbWatchers() const { return m_nbWatchers; }
    void setNbWatchers(qint64 v) { m_nbWatchers = v; }
    const QList<QVTVChatPtr>& chatrooms() const { return m_chatrooms; }
    // Gives write access to the stored list itself; the reference must not outlive the table.
    QList<QVTVChatPtr>& chatrooms() { return m_chatrooms; }
    void setChatrooms(const QList<QVTVChatPtr>& v) { m_chatrooms = v; }

    // The first room whose language is exactly the given code (also known as chatroomForLang).
    QVTVChatPtr chat(const QString& language) const;

private:
    qint64 m_index = 0;
    // Starts as a present but empty text, so a has-value test alone does not prove that an id was
    // read.
    std::optional<QString> m_tableID = QString();
    QVTVTeamPtr m_teamNS;
    QVTVTeamPtr m_teamEW;
    QVTVPlayerPtr m_playerNorth;
    QVTVPlayerPtr m_playerEast;
    QVTVPlayerPtr m_playerSouth;
    QVTVPlayerPtr m_playerWest;
    // The value none also covers a missing or unknown room text.
    QVTVRoomType m_roomType = QVTVRoomType::none;
    // Absent by default; setVideoId can store an empty text, which fromDictionary would skip.
    std::optional<QString> m_videoId;
    // Also stays at waiting when the status text is missing or unknown.
    QVTVStatus m_liveStatus = QVTVStatus::waiting;
    qint64 m_nbWatchers = 0;
    QList<QVTVChatPtr> m_chatrooms;
};

} // namespace qv
