#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

class SearchResult;

// One row of the player search: a player of the service (type 0) or a Facebook contact (type 1).
struct Person {
    enum Type : qint32 { newRecord = -1, player = 0, facebookContact = 1 };

    qint64 playerID = -10;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fullName;
    std::optional<QString> pseudo;
    std::optional<QString> homeEmail;
    std::optional<QString> workEmail;
    bool hasAvatar = false;
    std::optional<QString> fbID;
    bool fbInstalled = false;
    qint32 type = newRecord;
    qint64 relationMask = 0;
    bool connected = false;
    std::optional<QString> countryCode;
    std::optional<QString> serie;
    std::optional<QString> requestMessage;
    // Only an https address is kept: the picture is loaded from it.
    std::optional<QString> pictureURL;

    // First and last name joined by one blank, an absent name counting as empty.
    QString description() const;
    // Home address first; none when both are absent.
    std::optional<QStringList> getEmails() const;
    // "first last", or the one present; none when neither is.
    std::optional<QString> contactName() const;

    static Person fromSearchResult(const SearchResult& result);
    // The contacts of a Facebook friends answer: those who use the application, then those who
    // may be invited, each in the order received.
    static QList<Person> fromFacebookContacts(const QJsonObject& answer);
};

} // namespace qv
