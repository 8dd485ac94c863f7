/*
 * Builds, reads and writes the criteria of a training challenge, and turns mode and theme keys
 * into list positions and display texts. A new object comes either from create, which takes the
 * bidding convention from the session, or from settingsWithDictionary, which lays the given JSON
 * values over defaults. toJSON writes the same key names that the reader looks up, so both must
 * change together. The two static key lists are shared by the text and index methods, and their
 * order defines the indexes.
 */
#include "records/DealSettings.h"

#include "model/ConventionManager.h"
#include "model/SessionInfo.h"
#include "platform/JsonReader.h"
#include "platform/Localization.h"
#include "records/JsonRecord.h"

#include <QJsonDocument>

#include <algorithm>

namespace qv {

namespace {

// Kept out of trainingModes on purpose of the lookups below: it has a text, but indexOfMode gives
// -1 for it and selectMode cannot reach it.
const QString kAdvancedMode = QStringLiteral("TrainingModeAdvanced");
// The position of a key is the seat's index in m_advancedPlayers, for reading and writing alike:
// "south" is third, so it belongs to element 2. Reordering the keys would hand the bounds to other
// seats.
const std::array<QString, 4> kSeatKeys{QStringLiteral("north"), QStringLiteral("east"),
                                       QStringLiteral("south"), QStringLiteral("west")};

} // namespace

const QStringList& DealSettings::trainingModes() {
    // Built once on the first call and then shared, so the returned reference stays valid until
    // the program ends. A new entry in the middle shifts the index of every mode after it.
    static const QStringList modes{
        QStringLiteral("TrainingModeRandom"), QStringLiteral("TrainingModePointsForNS"),
        QStringLiteral("TrainingModeEncherireA2"), QStringLiteral("TrainingModeByTheme")};
    return modes;
}

const QStringList& DealSettings::trainingThemes() {
    // selectedTrainingThemeIndex reports positions in this order, so "TrainingThemeFitMajeurs" is
    // 2.
    static const QStringList themes{QStringLiteral("TrainingThemeOuvertureBarrage"),
                                    QStringLiteral("TrainingThemeReponse1SA"),
                                    QStringLiteral("TrainingThemeFitMajeurs"),
                                    QStringLiteral("TrainingThemeReponseIntervention"),
                                    QStringLiteral("TrainingThemeRedemandeOuvertureUnicolore"),
                                    QStringLiteral("TrainingThemeRedemandeOuvertureBicolore"),
                                    QStringLiteral("TrainingThemeRedemandeFit"),
                                    QStringLiteral("TrainingThemeChelem"),
                                    QStringLiteral("TrainingThemeLandy"),
                                    QStringLiteral("TrainingThemeRoudi"),
                                    QStringLiteral("TrainingThemeContreAppel"),
                                    QStringLiteral("TrainingThemeInterventions")};
    return themes;
}

DealSettingsPtr DealSettings::create() {
    const ConventionManager& conventions = SessionInfo::conventions();
    auto s = std::make_shared<DealSettings>();
    // Profile number and value string are taken from the same ConventionManager, so that they
    // describe the same bidding choice.
    s->m_convention = conventions.getBidsProfile();
    s->m_convValue = conventions.getBidsValuesForEngine(true);
    return s;
}

DealSettingsPtr DealSettings::settingsWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<DealSettings>();
    // Must come before the "convention" key is read below, because that read falls back on the
    // value already in the field. Unlike create, no value string is taken from the session here.
    s->m_convention = SessionInfo::conventions().getBidsProfile();
    // The text is stored without a check against trainingModes. An unknown mode is kept and
    // written back by toJSON, while indexOfMode gives -1 and stringForSetting an empty text for
    // it.
    s->m_selectedMode = r.text(QStringLiteral("mode")).value_or(s->m_selectedMode);
    s->m_selectedTrainingTheme = r.text(QStringLiteral("theme")).value_or(s->m_selectedTrainingTheme);
    if (const auto v = r.text(QStringLiteral("conventionValue")))
        s->m_convValue = v;
    if (const auto v = r.text(QStringLiteral("cardsConventionValue")))
        s->m_convValueCards = v;
    s->m_convention = r.int32(QStringLiteral("convention")).value_or(s->m_convention);
    s->m_conventionCards = r.int32(QStringLiteral("cardsConvention")).value_or(s->m_conventionCards);
    // A partial set of seats would leave the writer without four; the defaults stay then.
    if (const auto advanced = r.object(QStringLiteral("advancedSettings"))) {
        // Only the presence of the four keys is tested. With north, east and south but no west,
        // all four seats keep their defaults; a seat whose value is not an object counts as
        // present and is read from an empty object.
        const bool allSeats = std::all_of(kSeatKeys.cbegin(), kSeatKeys.cend(),
                                          [&](const QString& key) { return advanced->contains(key); });
        if (allSeats)
            for (size_t i = 0; i < kSeatKeys.size(); ++i)
                s->m_advancedPlayers[i] =
                    SettingsAdvancedPlayer::playerWithDictionary(advanced->value(kSeatKeys[i]).toObject());
    }
    return s;
}

QByteArray DealSettings::toJSON() const {
    QJsonObject seats;
    // Writes all four seats even when they hold defaults, which meets the reader's condition that
    // none is missing.
    for (size_t i = 0; i < kSeatKeys.size(); ++i)
        seats.insert(kSeatKeys[i], m_advancedPlayers[i].toDictionary());
    const QJsonObject o = JsonRecord()
                              .set(QStringLiteral("mode"), m_selectedMode)
                              .set(QStringLiteral("theme"), m_selectedTrainingTheme)
                              .set(QStringLiteral("convention"), m_convention)
                              .set(QStringLiteral("conventionValue"), m_convValue)
                              .set(QStringLiteral("cardsConvention"), m_conventionCards)
                              .set(QStringLiteral("cardsConventionValue"), m_convValueCards)
                              .set(QStringLiteral("advancedSettings"), seats)
                              .toJson();
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString DealSettings::stringForSetting(const QString& mode) {
    // L is called only with known keys, so a text that came in through the JSON is never looked up
    // as a localisation key.
    return trainingModes().contains(mode) || mode == kAdvancedMode ? L(mode) : QString();
}

QString DealSettings::stringForTrainingTheme(const QString& theme) {
    return trainingThemes().contains(theme) ? L(theme) : QString();
}

qint64 DealSettings::indexOfMode(const QString& mode) {
    return trainingModes().indexOf(mode);
}

qint64 DealSettings::selectedTrainingThemeIndex() const {
    return trainingThemes().indexOf(m_selectedTrainingTheme);
}

void DealSettings::selectMode(qint64 index) {
    // The check lets the -1 of indexOfMode pass through without effect. Indexes 0 to 3 are valid;
    // 2 selects "TrainingModeEncherireA2". The theme is left as it was.
    if (index >= 0 && index < trainingModes().size())
        m_selectedMode = trainingModes().at(index);
}

} // namespace qv
