#pragma once

#include <QString>

namespace qv {

// Posted by the settings screens and the table's settings panel when the player changes what the
// table shows; no object. The settings' rules name the one a toggle calls for.

// No user info.
inline const QString kSettingsCardGameChanged = QStringLiteral("kSettingsCardGameChanged");
inline const QString kSettingsCardBackChanged = QStringLiteral("kSettingsCardBackChanged");
inline const QString kSettingsInvertNSChanged = QStringLiteral("kSettingsInvertNSChanged");
inline const QString kSettingsSouthDisplayChanged = QStringLiteral("kSettingsSouthDisplayChanged");
// "value" (float): the new brightness, or no user info.
inline const QString kSettingsTableBrightnessChanged = QStringLiteral("kSettingsTableBrightnessChanged");

} // namespace qv
