#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// Named settings shipped in :/config/config.json (cipher key and IV, server hosts, outside-service
// hosts and keys). A user default "config/<name>" overrides the shipped value, so that no secret or
// host has to live in the code.
class Config {
public:
    static QVariant value(const QString& name);
    static QString string(const QString& name);
    static bool contains(const QString& name);

    static QString sharedCipherKey() { return string(QStringLiteral("sharedCipherKey")); }
    static QString cipherIV() { return string(QStringLiteral("cipherIV")); }

    static QString userDefaultsKey(const QString& name) { return QStringLiteral("config/") + name; }
};

} // namespace qv
