#pragma once

#include <QJsonObject>
#include <QString>

#include <deque>

namespace qv::local {

// An event waiting in a session's log. Its body is shared with the other sessions of the player
// it went to; the timestamp, each session's own, joins it when it is delivered.
struct LoggedEvent {
    qint64 timestamp = 0;
    QJsonObject body;
};

// One signed-in session and the events waiting for it.
struct LocalSession {
    QString id;
    qint64 playerID = 0;
    std::deque<LoggedEvent> log; // timestamps strictly rising
    qint64 lastTimestamp = 0;    // of the newest event ever logged
    qint64 deliveredTS = 0;      // the newest "lastTS" the client sent back
    qint64 tableID = -1;         // of the client's last poll
    qint64 lastUsed = 0;         // watchdog time of the newest call or frame that carried it
    qint64 opened = 0;           // in the order sessions were opened
    bool away = false;           // its client closed its event socket and has not been heard since
};

} // namespace qv::local
