/*
 * Looks a setting up first in the user defaults and then in the shipped JSON file, which is read
 * once per process.
 */
#include "platform/Config.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv {

namespace {
const QJsonObject& shipped() {
    static const QJsonObject obj = [] {
        QFile f(QStringLiteral(":/config/config.json"));
        if (!f.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    return obj;
}
} // namespace

QVariant Config::value(const QString& name) {
    const QVariant user = UserDefaults::standard().objectForKey(userDefaultsKey(name));
    // A null user default does not hide the shipped value; only a real one overrides it.
    if (user.isValid() && !user.isNull())
        return user;
    const QJsonValue v = shipped().value(name);
    return v.isUndefined() ? QVariant() : v.toVariant();
}

QString Config::string(const QString& name) {
    return value(name).toString();
}

bool Config::contains(const QString& name) {
    // A shipped entry that is JSON null still counts as contained, because it converts to a valid
    // though null variant.
    return value(name).isValid();
}

} // namespace qv
