#pragma once

#include <QString>

namespace qv {

// Posted by the event dispatch, with no object. The user info of each is listed beside it.

// "event": the QVEvent of a game step.
inline const QString kNotifGameEvent = QStringLiteral("kNotifGameEvent");
// "event": the QVEvent of a live broadcast step.
inline const QString kNotifQVTVEvent = QStringLiteral("kNotifQVTVEvent");
// "message": the QVMessagePtr.
inline const QString kNotifMessageReceived = QStringLiteral("kNotifMessageReceived");
// "message": the chat message record of the chat core.
inline const QString kNotifChatroomMessageReceived = QStringLiteral("kNotifChatroomMessageReceived");
// No user info; after each reload of the team championship summary.
inline const QString kNotifTeamSummaryChanged = QStringLiteral("kNotifTeamSummaryChanged");
// "type", "playerID", and "linkMask" or "connected" and "msg".
inline const QString kNotifPlayerEventReceived = QStringLiteral("kNotifPlayerEventReceived");
// "playerInfo": the PlayerInfoPtr of the signed-in player.
inline const QString kNotifPlayerInfoChanged = QStringLiteral("kNotifPlayerInfoChanged");
// "dictionary": the decoded JSON object (QJsonObject).
inline const QString k2PlayerGameRequestReceived = QStringLiteral("k2PlayerGameRequestReceived");
inline const QString k2PlayerGameAnswerReceived = QStringLiteral("k2PlayerGameAnswerReceived");
// "duel": the decoded JSON (QJsonObject or QJsonArray, as it came).
inline const QString kDuelHistoryUpdated = QStringLiteral("kDuelHistoryUpdated");

// Posted by the event channel at each change of its socket; no object, no user info.
inline const QString kNotifSocketStateChanged = QStringLiteral("kNotifSocketStateChanged");

} // namespace qv
