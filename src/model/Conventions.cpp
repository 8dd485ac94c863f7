/*
 * Turns a JSON catalogue into profiles, groups and conventions, answers lookups by id or by
 * position, and writes the result back as JSON. Loading from a resource or a path runs one
 * sequence: strict UTF-8 decoding, token replacement in the raw text, JSON parsing, then moving
 * one profile to the end. The decode helpers pass along a path string that names the place in the
 * document and report trouble by throwing DecodeFailure, which fromJson turns into a null result
 * with a message. Lookups scan the lists in catalogue order, so the first match wins.
 */
#include "model/Conventions.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cstdio>

namespace qv {

namespace {

// Strict reader: a missing or null required key, or any value of the wrong JSON type, fails the
// whole document.
struct DecodeFailure {
    // Handed to the caller of fromJson unchanged, so the text has to name the place in the
    // document itself.
    QString description;
};

// Includes the article, so the result can follow "found " directly in a message.
QString typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// An empty path means the document root: "title" stays "title", while "groups[0]" and "title" give
// "groups[0].title".
QString keyPath(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + u'.' + key;
}

// Does not return, so callers can use the checked value on the next line without a fallback. The
// two-argument arg() fills both places in one pass, so a "%1" inside a key is not expanded again.
[[noreturn]] void fail(const QString& path, const QString& what) {
    throw DecodeFailure{QStringLiteral("\"%1\": %2").arg(path, what)};
}

// Tests presence before null so that the two messages differ. The type is left to the wrappers,
// which can count on a value that is there and not null.
QJsonValue required(const QJsonObject& o, const QString& key, const QString& path) {
    const auto it = o.constFind(key);
    if (it == o.constEnd())
        fail(keyPath(path, key), QStringLiteral("required key is missing"));
    if (it->isNull())
        fail(keyPath(path, key), QStringLiteral("required key is null"));
    return *it;
}

// An empty string passes; presence and type are the only conditions.
QString requiredString(const QJsonObject& o, const QString& key, const QString& path) {
    const QJsonValue v = required(o, key, path);
    if (!v.isString())
        fail(keyPath(path, key), QStringLiteral("expected a string, found ") + typeName(v));
    return v.toString();
}

// An empty array passes too, so a group may have no conventions and a convention no values.
QJsonArray requiredArray(const QJsonObject& o, const QString& key, const QString& path) {
    const QJsonValue v = required(o, key, path);
    if (!v.isArray())
        fail(keyPath(path, key), QStringLiteral("expected an array, found ") + typeName(v));
    return v.toArray();
}

// Absent and null both give nullopt, but a wrong type still throws: a number under "desc" is an
// error, not a missing description.
std::optional<QString> optionalString(const QJsonObject& o, const QString& key, const QString& path) {
    const auto it = o.constFind(key);
    if (it == o.constEnd() || it->isNull())
        return std::nullopt;
    if (!it->isString())
        fail(keyPath(path, key), QStringLiteral("expected a string, found ") + typeName(*it));
    return it->toString();
}

// Takes the path of the element itself, index included, because an array element has no key to
// append.
QJsonObject asObject(const QJsonValue& v, const QString& path) {
    if (!v.isObject())
        fail(path, QStringLiteral("expected an object, found ") + typeName(v));
    return v.toObject();
}

// Indexes count from 0: path "groups[1]", key "conventions" and i = 2 give
// "groups[1].conventions[2]".
QString indexPath(const QString& path, const QString& key, qsizetype i) {
    return keyPath(path, key) + QStringLiteral("[%1]").arg(i);
}

// The reads are arguments of one call and C++ leaves their order open, so with several bad keys it
// is not fixed which one is reported. The id must be a JSON string, although lookups compare ID()
// as a number.
ConventionProfilePtr decodeProfile(const QJsonObject& o, const QString& path) {
    return std::make_shared<ConventionProfile>(requiredString(o, QStringLiteral("id"), path),
                                               requiredString(o, QStringLiteral("name"), path),
                                               requiredString(o, QStringLiteral("small_name"), path),
                                               optionalString(o, QStringLiteral("value"), path),
                                               optionalString(o, QStringLiteral("shortDescription"), path),
                                               optionalString(o, QStringLiteral("description"), path));
}

// Reads the keys in separate statements, so with several bad ones the first in this order is
// reported.
ConventionPtr decodeConvention(const QJsonObject& o, const QString& path) {
    QString id = requiredString(o, QStringLiteral("id"), path);
    QString name = requiredString(o, QStringLiteral("name"), path);
    std::optional<QString> type = optionalString(o, QStringLiteral("type"), path);
    std::optional<QString> desc = optionalString(o, QStringLiteral("desc"), path);
    const QJsonArray rawValues = requiredArray(o, QStringLiteral("values"), path);
    QList<ConventionValue> values;
    // Array order has to be kept: skipping or sorting entries would shift the indexes and change
    // what stored selections mean.
    for (qsizetype i = 0; i < rawValues.size(); ++i) {
        const QString p = indexPath(path, QStringLiteral("values"), i);
        const QJsonObject v = asObject(rawValues.at(i), p);
        values.append(ConventionValue(optionalString(v, QStringLiteral("name"), p),
                                      optionalString(v, QStringLiteral("desc"), p)));
    }
    return std::make_shared<Convention>(std::move(id), std::move(name), std::move(type), std::move(desc),
                                        std::move(values));
}

ConventionGroupPtr decodeGroup(const QJsonObject& o, const QString& path) {
    QString title = requiredString(o, QStringLiteral("title"), path);
    const QJsonArray raw = requiredArray(o, QStringLiteral("conventions"), path);
    QList<ConventionPtr> conventions;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // The same path serves the object check and the nested decode, so an error deep inside
        // still shows its full position, such as "groups[0].conventions[3].id".
        const QString p = indexPath(path, QStringLiteral("conventions"), i);
        conventions.append(decodeConvention(asObject(raw.at(i), p), p));
    }
    return std::make_shared<ConventionGroup>(std::move(title), std::move(conventions));
}

void reportError(const QString& description) {
    // Written straight to stdout whatever the log level: a broken catalogue is a packaging fault.
    QByteArray line = QStringLiteral("error:  %1\n").arg(description).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Makes the line appear at once even where stdout is a buffered pipe.
    std::fflush(stdout);
}

} // namespace

// Works on the whole raw text, so a token inside a key would change as well as one inside a value.
// Matching is case-sensitive: "1#H" becomes 1 and a heart, "1#h" stays.
QString Conventions::replaceTokens(QString text) {
    text.replace(QStringLiteral("#S"), QString(QChar(0x2660)));
    text.replace(QStringLiteral("#H"), QString(QChar(0x2665)));
    text.replace(QStringLiteral("#C"), QString(QChar(0x2663)));
    text.replace(QStringLiteral("#D"), QString(QChar(0x2666)));
    text.replace(QStringLiteral("#N"), L(QStringLiteral("SA")));
    return text;
}

// A failure at any depth ends in the one catch block, so the caller gets null and never a
// half-filled catalogue. The error string is written on failure only; after success it keeps its
// old content.
ConventionsPtr Conventions::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    try {
        // Has to come before the object test: a document that failed to parse is null and would be
        // reported merely as not being an object.
        if (parseError.error != QJsonParseError::NoError)
            throw DecodeFailure{QStringLiteral("not valid JSON at offset %1: %2")
                                    .arg(parseError.offset)
                                    .arg(parseError.errorString())};
        if (!doc.isObject())
            fail(QStringLiteral("(document)"), QStringLiteral("expected an object"));
        const QJsonObject root = doc.object();
        // All three top-level keys are checked before any element is decoded, so a missing
        // "groups" is reported ahead of a bad profile.
        QString title = requiredString(root, QStringLiteral("title"), {});
        const QJsonArray rawProfiles = requiredArray(root, QStringLiteral("profiles"), {});
        const QJsonArray rawGroups = requiredArray(root, QStringLiteral("groups"), {});
        QList<ConventionProfilePtr> profiles;
        for (qsizetype i = 0; i < rawProfiles.size(); ++i) {
            const QString p = indexPath({}, QStringLiteral("profiles"), i);
            profiles.append(decodeProfile(asObject(rawProfiles.at(i), p), p));
        }
        QList<ConventionGroupPtr> groups;
        for (qsizetype i = 0; i < rawGroups.size(); ++i) {
            const QString p = indexPath({}, QStringLiteral("groups"), i);
            groups.append(decodeGroup(asObject(rawGroups.at(i), p), p));
        }
        return std::make_shared<Conventions>(std::move(title), std::move(profiles), std::move(groups));
    } catch (const DecodeFailure& f) {
        if (error)
            *error = f.description;
        return nullptr;
    }
}

ConventionsPtr Conventions::fromFile(const QString& path, bool cardsMode) {
    QFile file(path);
    if (!file.exists())
        return nullptr;
    if (!file.open(QIODevice::ReadOnly)) {
        reportError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // Stateless makes a character cut off at the end of the data count as an error at once;
    // otherwise the decoder would hold it back and wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Meaningful only after decode(). Malformed bytes have become replacement characters by now,
    // so without this test they would slip into the catalogue.
    if (decoder.hasError()) {
        reportError(QStringLiteral("%1 is not UTF-8 text").arg(path));
        return nullptr;
    }
    QString error;
    // Tokens are replaced before parsing so that no decode function has to know them; the text
    // then goes back to UTF-8 because fromJson takes bytes.
    ConventionsPtr catalogue = fromJson(replaceTokens(std::move(text)).toUtf8(), &error);
    if (!catalogue) {
        reportError(error);
        return nullptr;
    }
    catalogue->moveFreeProfileToEndWithCardsMode(cardsMode);
    return catalogue;
}

ConventionsPtr Conventions::fromResource(const QString& name, bool cardsMode) {
    return fromFile(QStringLiteral(":/conventions/%1.json").arg(name), cardsMode);
}

ConventionProfilePtr Conventions::getProfileWithID(qint64 id) const {
    for (const ConventionProfilePtr& p : m_profiles)
        if (p->ID() == id)
            return p;
    return nullptr;
}

// Counts through the groups as one flat list: with groups of 3 and 2 conventions, the second one
// of the second group has position 4. nullopt keeps "not found" apart from position 0.
std::optional<qint64> Conventions::getPositionOfConventionWithID(qint64 id) const {
    qint64 position = 0;
    for (const ConventionGroupPtr& g : m_groups)
        for (const ConventionPtr& c : g->conventions()) {
            if (c->ID() == id)
                return position;
            ++position;
        }
    return std::nullopt;
}

// Scans in the same order as getPositionOfConventionWithID, so both settle on the same convention
// for an id.
ConventionPtr Conventions::getConventionWithID(qint64 id) const {
    for (const ConventionGroupPtr& g : m_groups)
        for (const ConventionPtr& c : g->conventions())
            if (c->ID() == id)
                return c;
    return nullptr;
}

// Both levels are checked because QList::at() requires an index in range; an index of -1 therefore
// gives null.
ConventionPtr Conventions::getConventionWithGroupIndex(qint64 groupIndex, qint64 conventionIndex) const {
    if (groupIndex < 0 || groupIndex >= m_groups.size())
        return nullptr;
    const QList<ConventionPtr>& conventions = m_groups.at(groupIndex)->conventions();
    if (conventionIndex < 0 || conventionIndex >= conventions.size())
        return nullptr;
    return conventions.at(conventionIndex);
}

// Moves the first matching profile and keeps the order of the others: [F, A, B] becomes [A, B, F].
// Without a match the list stays as it is.
void Conventions::moveFreeProfileToEndWithCardsMode(bool cardsMode) {
    const qint64 free = ConventionManager::getFreeProfileWithCardsMode(cardsMode);
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles.at(i)->ID() == free) {
            ConventionProfilePtr profile = m_profiles.takeAt(i);
            m_profiles.append(profile);
            // The profile would match again at its new place, so the search must stop here.
            return;
        }
    }
}

// Writes the profiles in their current order, so one moved to the end stays there. Symbols put in
// by replaceTokens are not turned back into tokens.
QJsonObject Conventions::toJson() const {
    QJsonArray profiles;
    for (const ConventionProfilePtr& p : m_profiles)
        profiles.append(p->toJson());
    QJsonArray groups;
    for (const ConventionGroupPtr& g : m_groups)
        groups.append(g->toJson());
    return QJsonObject{{QStringLiteral("title"), m_title},
                       {QStringLiteral("profiles"), profiles},
                       {QStringLiteral("groups"), groups}};
}

} // namespace qv
