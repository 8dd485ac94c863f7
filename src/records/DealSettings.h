#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class DealSettings;
using DealSettingsPtr = std::shared_ptr<DealSettings>;

// The deal criteria of a partner-training challenge: mode, theme and the two convention choices.
// The per-seat criteria are kept as the server sent them until the partner-training screens read
// them.
class DealSettings {
public:
    // Starts from the random mode, no theme and the player's bidding profile; value strings stay
    // absent unless given. The conventions also take numeric texts.
    static DealSettingsPtr settingsWithDictionary(const QJsonObject& dictionary);

    const QString& selectedMode() const { return m_selectedMode; }
    void setSelectedMode(QString v) { m_selectedMode = std::move(v); }
    const QString& selectedTrainingTheme() const { return m_selectedTrainingTheme; }
    void setSelectedTrainingTheme(QString v) { m_selectedTrainingTheme = std::move(v); }
    qint64 convention() const { return m_convention; }
    void setConvention(qint64 v) { m_convention = v; }
    const std::optional<QString>& convValue() const { return m_convValue; }
    void setConvValue(std::optional<QString> v) { m_convValue = std::move(v); }
    qint64 conventionCards() const { return m_conventionCards; }
    void setConventionCards(qint64 v) { m_conventionCards = v; }
    const std::optional<QString>& convValueCards() const { return m_convValueCards; }
    void setConvValueCards(std::optional<QString> v) { m_convValueCards = std::move(v); }
    const std::optional<QJsonObject>& advancedSettings() const { return m_advancedSettings; }
    void setAdvancedSettings(std::optional<QJsonObject> v) { m_advancedSettings = std::move(v); }

private:
    QString m_selectedMode = QStringLiteral("TrainingModeRandom");
    QString m_selectedTrainingTheme;
    qint64 m_convention = 0;
    std::optional<QString> m_convValue;
    qint64 m_conventionCards = 0;
    std::optional<QString> m_convValueCards;
    std::optional<QJsonObject> m_advancedSettings;
};

} // namespace qv
