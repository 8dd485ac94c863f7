#pragma once

#include <QString>

namespace qv {

// Posted by the screens (the application delegate for the window's), with no object unless said.
// Here, at the bottom of the screens' folders, so that every screen observes them by these names.

// The main window's size and state; no user info but "size" (QSizeF, the new size) of the "will".
inline const QString kWindowWillResize = QStringLiteral("kWindowWillResize");
inline const QString kWindowDidResize = QStringLiteral("kWindowDidResize");
// Once when a run of resizes starts, once when it has paused.
inline const QString kWindowWillLiveResize = QStringLiteral("kWindowWillLiveResize");
inline const QString kWindowDidLiveResize = QStringLiteral("kWindowDidLiveResize");
inline const QString kNotifWindowWillMiniaturize = QStringLiteral("kNotifWindowWillMiniaturize");
inline const QString kNotifWindowDidDeminiaturize = QStringLiteral("kNotifWindowDidDeminiaturize");
inline const QString kNotifWindowWillEnterFullScreen = QStringLiteral("kNotifWindowWillEnterFullScreen");
inline const QString kNotifWindowDidEnterFullScreen = QStringLiteral("kNotifWindowDidEnterFullScreen");
inline const QString kNotifWindowWillExitFullScreen = QStringLiteral("kNotifWindowWillExitFullScreen");
inline const QString kNotifWindowDidExitFullScreen = QStringLiteral("kNotifWindowDidExitFullScreen");

// A side-bar popover closes; no user info.
inline const QString kPopoverWillClose = QStringLiteral("NSPopoverWillCloseNotification");

// "playerID" (qint64) and "hasAvatar" (bool): the signed-in player's picture changed.
inline const QString kPlayerAvatarChanged = QStringLiteral("kPlayerAvatarChanged");
// No user info: the signed-in player's pseudo, mail or password changed.
inline const QString kPlayerInfoChanged = QStringLiteral("kPlayerInfoChanged");
// Object: the game table, or none; "invertNSEnabled" (bool): whether the table lets the player
// turn it round.
inline const QString kSettingsInvertNSEnabled = QStringLiteral("kSettingsInvertNSEnabled");

} // namespace qv
