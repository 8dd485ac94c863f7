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

} // namespace qv
