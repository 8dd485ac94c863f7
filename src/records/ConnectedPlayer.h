#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class ConnectedPlayer;
using ConnectedPlayerPtr = std::shared_ptr<ConnectedPlayer>;

// One player of the connected players list. Read-only once built.
class ConnectedPlayer {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit ConnectedPlayer(Private) {}
    ConnectedPlayer(const ConnectedPlayer&) = delete;
    ConnectedPlayer& operator=(const ConnectedPlayer&) = delete;

    // Strict: a value of the wrong JSON type gives the default.
    static ConnectedPlayerPtr fromDictionary(const QJsonObject& dictionary);

    qint64 playerID() const { return m_playerID; }
    bool avatar() const { return m_avatar; }
    const QString& pseudo() const { return m_pseudo; }
    const QString& serie() const { return m_serie; }
    // "countryCode_notSpecified" when the server gives none.
    const QString& countryCode() const { return m_countryCode; }

private:
    qint64 m_playerID = -1;
    bool m_avatar = false;
    QString m_pseudo;
    QString m_serie;
    QString m_countryCode = QStringLiteral("countryCode_notSpecified");
};

} // namespace qv
