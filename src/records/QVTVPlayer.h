/*
 * Holds a player's name and country code, each starting with a placeholder text.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class QVTVPlayer;
using QVTVPlayerPtr = std::shared_ptr<QVTVPlayer>;

// A player at a broadcast table.
class QVTVPlayer {
public:
    QVTVPlayer() = default;
    static QVTVPlayerPtr fromDictionary(const QJsonObject& dictionary);

    const QString& name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(const QString& v) { m_countryCode = v; }

private:
    // Kept when no name is read, so a default player has text to show; setName can still store an
    // empty one.
    QString m_name = QStringLiteral("?");
    QString m_countryCode = QStringLiteral("00");
};

} // namespace qv
