#pragma once

#include <QString>

namespace qv {

// Posted by the session object on the main thread. Object and user info beside each.

// Object none; "contextInfo": the new ContextInfoPtr.
inline const QString kNotifContextInfoUpdated = QStringLiteral("kNotifContextInfoUpdated");
// No object, no user info.
inline const QString kNotifFriendsListChanged = QStringLiteral("kNotifFriendsListChanged");
inline const QString kNotifFriendsBadgeNeedUpdate = QStringLiteral("kNotifFriendsBadgeNeedUpdate");
inline const QString kNotifSuggestionsMayHaveChanged = QStringLiteral("kNotifSuggestionsMayHaveChanged");
inline const QString kNotifLocationStatusChanged = QStringLiteral("kNotifLocationStatusChanged");
inline const QString kDuelsListChanged = QStringLiteral("kDuelsListChanged");
// Once for each duel list that took an updated history.
inline const QString kDuelHistoryChangedForPlayer = QStringLiteral("kDuelHistoryChangedForPlayer");
// The match-making search was switched or reset.
inline const QString kMatchMakingStatusChanged = QStringLiteral("kMatchMakingStatusChanged");
// The day tournaments of all time zones were loaded.
inline const QString kNotifTimezoneUpdated = QStringLiteral("kNotifTimezoneUpdated");
// The free-training summary was loaded.
inline const QString kNotifTrainingUpdated = QStringLiteral("kNotifTrainingUpdated");
// Object none; "category": the category number of the archives page stored.
inline const QString kArchivesUpdated = QStringLiteral("kArchivesUpdated");
// Object none; "series": the series summary (SerieRankingForPlayer2), empty user info when none.
inline const QString kNotifSeriesUpdated = QStringLiteral("kNotifSeriesUpdated");

// Posted by the message manager, with no object.

// "message": the QVMessagePtr of a service message that arrived by event.
inline const QString kNotifSystemMessageReceived = QStringLiteral("kNotifSystemMessageReceived");
// No user info.
inline const QString kNotifMessageBadgeNeedUpdate = QStringLiteral("kNotifMessageBadgeNeedUpdate");
// "ID": -1, "messages": the new list (QList<QVMessagePtr>).
inline const QString kNotifupdatedMessageForID = QStringLiteral("kNotifupdatedMessageForID");
// No user info.
inline const QString kNotifUpdatedCommuniques = QStringLiteral("kNotifUpdatedCommuniques");
// "ID": the IDStr of the message marked read (absent for a message without one).
inline const QString kNotifMessageRead = QStringLiteral("kNotifMessageRead");
// The keys of the partner-training answer as user info.
inline const QString k2PlayerGameResponseAccepted = QStringLiteral("k2PlayerGameResponseAccepted");
inline const QString k2PlayerGameResponseDeclined = QStringLiteral("k2PlayerGameResponseDeclined");

// Posted by the chat controller, with no object.

// An incoming chat message raised the context's unread-messages count. No user info.
inline const QString kNotifChatBadgeNeedUpdate = QStringLiteral("kNotifChatBadgeNeedUpdate");
// "message": the ChatMessagePtr of every incoming chat message, once the controller handled it.
inline const QString kNotifMessageReceivedChat = QStringLiteral("kNotifMessageReceivedChat");
// "playerID": the other player's ID (qint64) of a private room marked read.
inline const QString kNotifMessageReadForPlayer = QStringLiteral("kNotifMessageReadForPlayer");

} // namespace qv
