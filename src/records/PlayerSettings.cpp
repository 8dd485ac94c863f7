/*
 * Reads, writes and saves the player's settings text. The convention choices live in a
 * ConventionManager, not here, so anything that touches it, and any save, goes through a queue
 * until attach supplies the catalogue and the save function. attach then replays the queue in its
 * original order, and later requests run at once. Preferences are read straight into the fields,
 * and toDictionary joins them with the catalogue's current values.
 */
#include "records/PlayerSettings.h"

#include "model/ConventionManager.h"
#include "model/SessionInfo.h"
#include "platform/JsonReader.h"
#include "platform/Localization.h"

#include <QJsonDocument>

#include <charconv>
#include <cstdlib>

namespace qv {

namespace {

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1 and not
// 0.10000000149011612.
double floatForJson(float value) {
    // The shortest form of a float fits easily; one byte is held back for the terminator that
    // strtod needs.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

// A lookup that returns the key itself is taken as having no translation and gives an empty
// string.
QString defaultCardGame() {
    const QString key = QStringLiteral("preferredCardGame");
    const QString text = L(key, QStringLiteral("LocalizedHelpers"));
    return text == key ? QString() : text;
}

} // namespace

// The first queued entry, so that attach sets the catalogue to its defaults before any stored
// conventions or choice is applied.
PlayerSettings::PlayerSettings()
    : m_cardGame(defaultCardGame()) {
    m_waiting.push_back({Waiting::Kind::defaults, {}, false});
}

// Before attach this falls back to the session's catalogue, so toDictionary can be called at any
// time.
ConventionManager& PlayerSettings::conventions() const {
    return m_conventions ? m_conventions() : SessionInfo::conventions();
}

// Call only once attached, since it uses m_conventions directly. Returns what the catalogue
// reports about having corrected the stored values, which makes the caller save. An absent
// "conventionAreDefault" leaves the selection flag untouched.
bool PlayerSettings::applyConventions(const StoredConventions& stored) const {
    ConventionManager& catalogue = m_conventions();
    const bool corrected = catalogue.initializeWithBidsProfile(stored.bidsProfile, stored.bidsValues,
                                                               stored.cardsProfile, stored.cardsValues);
    if (stored.areDefault)
        catalogue.setNeedsConventionSelection(*stored.areDefault);
    return corrected;
}

// Queues the request while there is no catalogue, otherwise carries it out immediately.
void PlayerSettings::whenAttached(Waiting waiting) {
    if (!m_conventions) {
        m_waiting.push_back(std::move(waiting));
        return;
    }
    switch (waiting.kind) {
    case Waiting::Kind::defaults:
        m_conventions().initializeDefaults();
        break;
    case Waiting::Kind::conventions:
        // applyConventions must stay on the left: with saveAnyway first, a true value would skip
        // applying the conventions.
        if (applyConventions(waiting.conventions) || waiting.saveAnyway)
            save();
        break;
    case Waiting::Kind::choice:
        m_conventions().initializeDefaults();
        m_conventions().setNeedsConventionSelection(true);
        break;
    case Waiting::Kind::save:
        save();
        break;
    }
}

void PlayerSettings::attach(Conventions conventions, Save save) {
    // Must be set before the replay, or whenAttached would put each entry back in the queue.
    m_conventions = std::move(conventions);
    m_save = std::move(save);
    m_readFromAnswer = false;
    std::vector<Waiting> waiting;
    // Emptying the member first means each entry is replayed once, and the loop does not run over
    // a vector that whenAttached can push to. For an answer without stored preferences the order
    // is defaults, conventions, save; without a settings key it is defaults, choice.
    waiting.swap(m_waiting);
    for (Waiting& w : waiting)
        whenAttached(std::move(w));
}

void PlayerSettings::askForConventionChoice() {
    whenAttached({Waiting::Kind::choice, {}, false});
}

// Returns false and changes nothing when the text is not valid JSON or its top level is not an
// object, as with "[]".
bool PlayerSettings::updateWithDictionaryString(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    updateWithDictionary(document.object());
    return true;
}

void PlayerSettings::updateWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    // Collected here and handed over at the end, because the catalogue may not be available yet.
    StoredConventions stored;
    stored.bidsProfile = r.int64(QStringLiteral("convention")).value_or(0);
    stored.bidsValues = r.text(QStringLiteral("conventionBidsFreeProfile"));
    stored.cardsProfile = r.int64(QStringLiteral("conventionCards")).value_or(0);
    stored.cardsValues = r.text(QStringLiteral("conventionCardsFreeProfile"));
    stored.areDefault = r.boolean(QStringLiteral("conventionAreDefault"));
    bool saveNeeded = false;

    // These helpers keep the field's current value when the key is missing, so a partial
    // dictionary changes only what it names.
    const auto flag = [&r](const char* key, bool& field) {
        field = r.boolean(QLatin1String(key)).value_or(field);
    };
    const auto number = [&r](const char* key, float& field) {
        if (const auto v = r.real(QLatin1String(key)))
            field = float(*v);
    };
    const auto integer = [&r](const char* key, quint64& field) {
        if (const auto v = r.int64(QLatin1String(key)))
            field = quint64(*v);
    };
    integer("cardBackIndex", m_cardBackIndex);
    flag("displayBidsAdvices", m_displayBidsAdvices);
    m_cardGame = r.text(QStringLiteral("cardGame")).value_or(m_cardGame);
    flag("playSounds", m_playSounds);
    number("effectsVolume", m_effectsVolume);
    flag("playMusic", m_playMusic);
    number("musicVolume", m_musicVolume);
    flag("autoConnect", m_autoConnect);
    number("autoCollectTricks", m_autoCollectTricks);
    integer("cardPlayMode", m_cardPlayMode);
    flag("invertNS", m_invertNS);
    flag("autoPlaySingleCard", m_autoPlaySingleCard);
    flag("levFrenchDisplay", m_levFrenchDisplay);
    flag("confirmPlayedCards", m_confirmPlayedCards);
    flag("playerBlink", m_playerBlink);
    number("animationSpeed", m_animationSpeed);
    flag("playVoices", m_playVoices);
    flag("alert", m_alert);
    number("tableBrightness", m_tableBrightness);
    flag("displaySouthInLine", m_displaySouthInLine);

    // Remembered apart from m_notifications, which holds defaults even when nothing was stored;
    // PlayerInfo uses it to decide whether to apply the server's masks.
    m_notificationsStored = r.has(QStringLiteral("notifications"));
    if (m_notificationsStored) {
        const QJsonValue value = r.value(QStringLiteral("notifications"));
        // Stays empty when the entry is neither an object nor a text holding one; the preferences
        // then become defaults and a save is requested.
        QJsonObject object;
        if (value.isString()) {
            // Older servers store the preferences as a JSON text of their own.
            const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
            if (document.isObject())
                object = document.object();
        } else if (value.isObject()) {
            object = value.toObject();
        }
        // An entry without this key is incomplete, so the filled-in version is to be saved.
        if (!object.contains(QStringLiteral("pushTeams")))
            saveNeeded = true;
        m_notifications = NotificationsSettings::settingsWithDictionnary(object);
        if (!object.contains(QStringLiteral("pushTournament")))
            saveNeeded = true;
    }

    m_dirty = false;
    // Comes last because on attached settings it may save at once, and that text must contain all
    // the fields read above.
    whenAttached({Waiting::Kind::conventions, stored, saveNeeded});
}

QJsonObject PlayerSettings::toDictionary() const {
    // The qualifier is needed because the local variable hides the method of the same name.
    const ConventionManager& conventions = this->conventions();
    // Convention values are taken from the catalogue at the time of the call.
    // "conventionFreeProfile" is written empty and is not read back by updateWithDictionary.
    QJsonObject o{
        {QStringLiteral("convention"), conventions.getBidsProfile()},
        {QStringLiteral("conventionCards"), conventions.getCardsProfile()},
        {QStringLiteral("conventionBidsFreeProfile"), conventions.getBidsValuesForEngine(false)},
        {QStringLiteral("conventionCardsFreeProfile"), conventions.getCardsValuesForEngine(false)},
        {QStringLiteral("conventionFreeProfile"), QString()},
        {QStringLiteral("conventionAreDefault"), conventions.needsConventionSelection()},
        {QStringLiteral("cardBackIndex"), qint64(m_cardBackIndex)},
        {QStringLiteral("cardPlayMode"), qint64(m_cardPlayMode)},
        {QStringLiteral("displayBidsAdvices"), m_displayBidsAdvices},
        {QStringLiteral("playSounds"), m_playSounds},
        {QStringLiteral("playMusic"), m_playMusic},
        {QStringLiteral("playVoices"), m_playVoices},
        {QStringLiteral("autoConnect"), m_autoConnect},
        {QStringLiteral("invertNS"), m_invertNS},
        {QStringLiteral("autoPlaySingleCard"), m_autoPlaySingleCard},
        {QStringLiteral("levFrenchDisplay"), m_levFrenchDisplay},
        {QStringLiteral("confirmPlayedCards"), m_confirmPlayedCards},
        {QStringLiteral("playerBlink"), m_playerBlink},
        {QStringLiteral("alert"), m_alert},
        {QStringLiteral("displaySouthInLine"), m_displaySouthInLine},
        {QStringLiteral("effectsVolume"), floatForJson(m_effectsVolume)},
        {QStringLiteral("musicVolume"), floatForJson(m_musicVolume)},
        {QStringLiteral("autoCollectTricks"), floatForJson(m_autoCollectTricks)},
        {QStringLiteral("animationSpeed"), floatForJson(m_animationSpeed)},
        {QStringLiteral("tableBrightness"), floatForJson(m_tableBrightness)},
        {QStringLiteral("cardGame"), m_cardGame},
    };
    // Without preferences the key is left out, and a later read of that text sees them as not
    // stored.
    if (m_notifications)
        o.insert(QStringLiteral("notifications"), m_notifications->toDictionary());
    return o;
}

// Gives the compact JSON text that updateWithDictionaryString reads.
QString PlayerSettings::toString() const {
    return QString::fromUtf8(QJsonDocument(toDictionary()).toJson(QJsonDocument::Compact));
}

// Once attached, sends the current text immediately, or does nothing if no save function was
// given.
void PlayerSettings::save() {
    // One save waiting is as good as several: each sends the text as it is then.
    if (!m_conventions) {
        // Only a save at the very end of the queue is reused. If a convention choice was queued
        // after it, another save is added so that the text sent last includes that choice.
        if (m_waiting.empty() || m_waiting.back().kind != Waiting::Kind::save)
            m_waiting.push_back({Waiting::Kind::save, {}, false});
    } else if (m_save)
        m_save(toString());
}

} // namespace qv
