/*
 * Converts between JSON objects and players. Both readers walk the same table, kFields, check a
 * value with hasKind and hand it to store, which calls the setter for that key. They differ over a
 * bad value: fromDictionary skips it and still returns a player, while decode stops there and
 * returns null. encode writes straight from the members without the table, so a new field has to
 * be added there as well.
 */
#include "model/GamePlayer.h"

#include <QJsonValue>

#include <limits>

namespace qv {

namespace {

bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

// A number without fraction, exact over the whole 64-bit range.
std::optional<qint64> wholeNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return std::nullopt;
    // toInteger returns its argument when the number has a fraction or does not fit, so 1.5 comes
    // back as the sentinel and ends as nullopt.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    if (const qint64 exact = v.toInteger(sentinel); exact != sentinel)
        return exact;
    return std::nullopt;
}

enum class Kind { Text, Integer, Flag };

struct Field {
    const char* key;
    Kind kind;
};

// Keys in reading order.
constexpr Field kFields[] = {
    {"pseudo", Kind::Text},      {"playerStatus", Kind::Integer}, {"type", Kind::Integer},
    {"playerID", Kind::Integer}, {"avatar", Kind::Flag},          {"connected", Kind::Flag},
    {"lang", Kind::Text},        {"countryCode", Kind::Text},
};

// An undefined value, which QJsonObject gives for a missing key, matches no kind; fromDictionary
// relies on this to skip it.
bool hasKind(const QJsonValue& v, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return v.isString();
    case Kind::Integer:
        return wholeNumber(v).has_value();
    case Kind::Flag:
        return v.isBool();
    }
    return false;
}

// Stores the value of a field known to have the right kind.
void store(GamePlayer& p, const QString& key, const QJsonValue& v) {
    // Dereferencing wholeNumber needs the earlier hasKind check. A key in kFields without a branch
    // here would be dropped silently.
    if (key == u"pseudo")
        p.setPseudo(v.toString());
    else if (key == u"playerStatus")
        p.setPlayerStatus(*wholeNumber(v));
    else if (key == u"type")
        p.setType(*wholeNumber(v));
    else if (key == u"playerID")
        p.setPlayerID(*wholeNumber(v));
    else if (key == u"avatar")
        p.setAvatar(v.toBool());
    else if (key == u"connected")
        p.setConnected(v.toBool());
    else if (key == u"lang")
        p.setLang(v.toString());
    else if (key == u"countryCode")
        p.setCountryCode(v.toString());
}

} // namespace

GamePlayerPtr GamePlayer::fromDictionary(const QJsonObject& dictionary) {
    auto p = std::make_shared<GamePlayer>();
    // Set before the loop so that values found in the dictionary replace them; the status keeps
    // its -1.
    p->m_type = 0;
    p->m_playerID = 0;
    for (const Field& f : kFields) {
        const QString key = QLatin1String(f.key);
        const QJsonValue v = dictionary.value(key);
        if (hasKind(v, f.kind))
            store(*p, key, v);
    }
    return p;
}

GamePlayerPtr GamePlayer::decode(const QJsonObject& json, QString* error) {
    auto p = std::make_shared<GamePlayer>();
    for (const Field& f : kFields) {
        const QString key = QLatin1String(f.key);
        const QJsonValue v = json.value(key);
        // Must come before the kind check, which would reject a missing or null value.
        if (absent(v))
            continue;
        // The first mismatch in kFields order ends the reading and is the one reported; the partly
        // filled player is dropped.
        if (!hasKind(v, f.kind)) {
            if (error) {
                const char* expected = f.kind == Kind::Text      ? "a string"
                                       : f.kind == Kind::Integer ? "a whole number"
                                                                 : "a boolean";
                *error =
                    QStringLiteral("type mismatch for \"%1\": expected %2").arg(key, QLatin1String(expected));
            }
            return nullptr;
        }
        store(*p, key, v);
    }
    return p;
}

QJsonObject GamePlayer::encode() const {
    QJsonObject o{
        {QStringLiteral("playerStatus"), m_playerStatus}, {QStringLiteral("type"), m_type},
        {QStringLiteral("playerID"), m_playerID},         {QStringLiteral("avatar"), m_avatar},
        {QStringLiteral("connected"), m_connected},
    };
    // An optional holding an empty string is still written; only an unset one is left out.
    if (m_pseudo)
        o.insert(QStringLiteral("pseudo"), *m_pseudo);
    if (m_lang)
        o.insert(QStringLiteral("lang"), *m_lang);
    if (m_countryCode)
        o.insert(QStringLiteral("countryCode"), *m_countryCode);
    return o;
}

} // namespace qv
