#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class RegletteInfo;
using RegletteInfoPtr = std::shared_ptr<const RegletteInfo>;

// The meaning of one bid in an auction as the server explains it. Immutable once built; the texts
// are kept as the server sends them.
class RegletteInfo {
public:
    // Not alerted, every text empty.
    RegletteInfo() = default;

    // Never fails: a missing, null or wrongly typed value gives the field's default.
    static RegletteInfo fromDictionary(const QJsonObject& dictionary);

    // The coded form. Reading fails (nothing, and the reason in error) on a value of the wrong type;
    // a missing or null key gives the default. Writing always gives all eight keys.
    static std::optional<RegletteInfo> decode(const QJsonObject& json, QString* error = nullptr);
    QJsonObject encode() const;

    bool alert() const { return m_alert; }
    const QString& forcing() const { return m_forcing; }
    const QString& text() const { return m_text; }
    const QString& clubText() const { return m_clubText; }
    const QString& diamondText() const { return m_diamondText; }
    const QString& heartText() const { return m_heartText; }
    const QString& spadeText() const { return m_spadeText; }
    const QString& numPointsText() const { return m_numPointsText; }

private:
    bool m_alert = false;
    QString m_forcing;
    QString m_text;
    QString m_clubText;
    QString m_diamondText;
    QString m_heartText;
    QString m_spadeText;
    QString m_numPointsText;
};

} // namespace qv
