#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace qv {

// The application's information list, read once from :/config/app.json.
class AppInfo {
public:
    static QString shortVersion();     // "CFBundleShortVersionString"
    static QString buildNumber();      // "CFBundleVersion"
    static QString bundleIdentifier(); // "CFBundleIdentifier"
    // Any entry, absent as an invalid QVariant ("startupChecksURL", "startupChecksBackupServer", ...).
    static QVariant value(const QString& key);
    // Tests: replace or restore the list.
    static void setInfoForTesting(const QJsonObject& info);
    static void resetInfo();

private:
    static const QJsonObject& info();
};

} // namespace qv
