/*
 * Builds search rows from two sources, the service's own search results and a Facebook friends
 * answer, and derives names and address lists from their optional fields. Both Facebook sections
 * go through the same contact mapping, after which each adds the detail it alone is read for.
 */
#include "community/Person.h"

#include "records/SearchResult.h"

#include <QJsonArray>
#include <QUrl>

namespace qv {

namespace {

// Keeps a missing or non-string value apart from an empty one: an "id" of 5 gives nullopt, an "id"
// of "" gives an empty string.
std::optional<QString> text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Strict mode refuses malformed addresses instead of repairing them. QUrl lower-cases the scheme,
// so "HTTPS" passes too, and the address is returned as received.
std::optional<QString> httpsOnly(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return address;
}

Person contact(const QJsonObject& entry) {
    Person p;
    p.type = Person::facebookContact;
    p.lastName = text(entry, "last_name");
    p.firstName = text(entry, "first_name");
    p.fullName = text(entry, "name");
    p.fbID = text(entry, "id");
    return p;
}

} // namespace

QString Person::description() const {
    return firstName.value_or(QString()) + QLatin1Char(' ') + lastName.value_or(QString());
}

std::optional<QStringList> Person::getEmails() const {
    QStringList out;
    if (homeEmail)
        out.append(*homeEmail);
    if (workEmail)
        out.append(*workEmail);
    return out.isEmpty() ? std::nullopt : std::optional<QStringList>(out);
}

std::optional<QString> Person::contactName() const {
    // Unlike description, this leaves no stray blank: a lone last name "Roy" gives "Roy", not "
    // Roy".
    if (firstName && lastName)
        return *firstName + QLatin1Char(' ') + *lastName;
    if (firstName)
        return firstName;
    return lastName;
}

Person Person::fromSearchResult(const SearchResult& result) {
    Person p;
    p.type = player;
    p.playerID = result.playerID();
    p.pseudo = result.pseudo();
    p.connected = result.connected();
    p.serie = result.serie();
    p.firstName = result.firstName();
    p.lastName = result.lastName();
    p.hasAvatar = result.avatar();
    p.relationMask = result.relationMask();
    p.countryCode = result.country();
    p.fbInstalled = true;
    return p;
}

QList<Person> Person::fromFacebookContacts(const QJsonObject& answer) {
    QList<Person> out;
    const auto entries = [&answer](const char* key) {
        // Qt's conversions give empty values on a missing key or wrong type, so an absent section
        // simply yields no contacts.
        return answer.value(QLatin1String(key)).toObject().value(QLatin1String("data")).toArray();
    };
    for (const QJsonValue& v : entries("friends")) {
        const QJsonObject entry = v.toObject();
        Person p = contact(entry);
        // Only the presence of the key counts; its value is not read.
        p.fbInstalled = entry.contains(QLatin1String("installed"));
        out.append(p);
    }
    for (const QJsonValue& v : entries("invitable_friends")) {
        const QJsonObject entry = v.toObject();
        Person p = contact(entry);
        const QJsonValue url = entry.value(QLatin1String("picture"))
                                   .toObject()
                                   .value(QLatin1String("data"))
                                   .toObject()
                                   .value(QLatin1String("url"));
        // A refused or missing address leaves pictureURL absent, but the contact is still listed.
        if (url.isString())
            p.pictureURL = httpsOnly(url.toString());
        out.append(p);
    }
    return out;
}

} // namespace qv
