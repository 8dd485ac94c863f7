#pragma once

#include "records/SettingsAdvancedPlayer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace qv {

class DealSettings;
using DealSettingsPtr = std::shared_ptr<DealSettings>;

// The deal criteria of a partner-training challenge: mode, theme, the two convention choices and
// the per-seat bounds. Mode and theme keys are also the localisation keys of their texts.
class DealSettings {
public:
    using Seats = std::array<SettingsAdvancedPlayer, 4>; // North, East, South, West

    // The four modes a player can choose, in the order the screens list them.
    static const QStringList& trainingModes();
    static const QStringList& trainingThemes();

    // A new challenge's criteria: random mode, no theme, the session's bidding profile with its
    // value string, no card-play choice and four seats that allow everything.
    static DealSettingsPtr create();
    // Starts from the random mode, no theme and the player's bidding profile; value strings stay
    // absent unless given. The conventions also take numeric texts. The seats are read only when
    // all four are given.
    static DealSettingsPtr settingsWithDictionary(const QJsonObject& dictionary);
    // Compact JSON with the seven keys; an absent value string is left out.
    QByteArray toJSON() const;

    // The text of a mode key ("TrainingModeAdvanced" included) or theme key; "" for any other.
    static QString stringForSetting(const QString& mode);
    static QString stringForTrainingTheme(const QString& theme);
    // Position in trainingModes(), -1 when not there.
    static qint64 indexOfMode(const QString& mode);
    // Position of the theme in trainingThemes(), -1 when none (the empty theme too).
    qint64 selectedTrainingThemeIndex() const;
    // An index outside trainingModes() changes nothing.
    void selectMode(qint64 index);

    const QString& selectedMode() const { return m_selectedMode; }
    void setSelectedMode(QString v) { m_selectedMode = std::move(v); }
    const QString& selectedTrainingTheme() const { return m_selectedTrainingTheme; }
    void setSelectedTrainingTheme(QString v) { m_selectedTrainingTheme = std::move(v); }
    const Seats& advancedPlayers() const { return m_advancedPlayers; }
    void setAdvancedPlayers(const Seats& v) { m_advancedPlayers = v; }
    qint64 convention() const { return m_convention; }
    void setConvention(qint64 v) { m_convention = v; }
    const std::optional<QString>& convValue() const { return m_convValue; }
    void setConvValue(std::optional<QString> v) { m_convValue = std::move(v); }
    qint64 conventionCards() const { return m_conventionCards; }
    void setConventionCards(qint64 v) { m_conventionCards = v; }
    const std::optional<QString>& convValueCards() const { return m_convValueCards; }
    void setConvValueCards(std::optional<QString> v) { m_convValueCards = std::move(v); }

private:
    QString m_selectedMode = QStringLiteral("TrainingModeRandom");
    QString m_selectedTrainingTheme;
    Seats m_advancedPlayers;
    qint64 m_convention = 0;
    std::optional<QString> m_convValue;
    qint64 m_conventionCards = 0;
    std::optional<QString> m_convValueCards;
};

} // namespace qv
