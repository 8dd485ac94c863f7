/*
 * Reads the application's JSON list on first use and serves every lookup from that one stored
 * object. Tests swap the stored object, and after a reset the next lookup loads the resource
 * again.
 */
#include "platform/AppInfo.h"

#include <QFile>
#include <QJsonDocument>

#include <optional>

namespace qv {

namespace {
std::optional<QJsonObject>& store() {
    static std::optional<QJsonObject> s;
    return s;
}

QJsonObject load() {
    QFile f(QStringLiteral(":/config/app.json"));
    // A file that cannot be opened gives an empty object, as does text that is not a JSON object.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

const QJsonObject& AppInfo::info() {
    auto& s = store();
    // An empty object still counts as loaded, so a failed read is not tried again until a reset.
    if (!s)
        s = load();
    return *s;
}

QString AppInfo::shortVersion() {
    return info().value(QStringLiteral("CFBundleShortVersionString")).toString();
}
QString AppInfo::buildNumber() {
    return info().value(QStringLiteral("CFBundleVersion")).toString();
}
QString AppInfo::bundleIdentifier() {
    return info().value(QStringLiteral("CFBundleIdentifier")).toString();
}

QVariant AppInfo::value(const QString& key) {
    const QJsonValue v = info().value(key);
    return v.isUndefined() ? QVariant() : v.toVariant();
}

void AppInfo::setInfoForTesting(const QJsonObject& i) {
    store() = i;
}
void AppInfo::resetInfo() {
    store().reset();
}

} // namespace qv
