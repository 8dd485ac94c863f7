#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv::local {

// One account of the local server. The password is never kept: only a slow salted hash (PBKDF2) of
// its SHA-256, which is also what the credential calls send.
struct LocalAccount {
    // The longest pseudo a player may choose, and the longest address mail can carry.
    static constexpr qsizetype kMaxPseudo = 32;
    static constexpr qsizetype kMinPseudo = 4;
    static constexpr qsizetype kMaxMail = 254;

    // What a player may choose as his pseudo, as the client's sign-up form has it: 4 to 32 units of
    // letters, marks, digits, "-", "_", space, "#" and ".".
    static bool isPseudo(const QString& pseudo);

    // A guest is made with an address under this reserved domain, which nobody reads: it keys the
    // guest's support messages but is no address of the player's.
    static inline const QString kGuestMailDomain = QStringLiteral("@guest.localhost");

    qint64 playerID = 0;
    QString pseudo;
    QString mail;
    QString salt;         // hex
    QString passwordHash; // hex of PBKDF2-SHA-256(hex SHA-256 of the password, salt)
    // Kept by an older data file as one round of SHA-256(salt + digest): rewritten at the next sign-in.
    bool oldHashKind = false;
    // A guest signs in with the password the server made for it, which counts as none of its own.
    bool ownPassword = true;
    // A player renames himself once; the made-up name of a guest counts as none he chose.
    bool pseudoChanged = false;
    std::optional<QString> settings;
    QByteArray avatar;   // picture bytes, empty when none
    QJsonObject profile; // as the player set it; "countryCode" is the player's country, when set
    QJsonObject ranking; // the ranking fields the result routes keep
    QJsonObject book;    // the account's tournament book
    // What a service keeps for the account, under the service's name.
    QJsonObject services;
    // When the account was made, in ms since the epoch; 0 for accounts kept from before it was noted.
    qint64 createdAt = 0;

    // Stores a new salt and the hash of the password.
    void setPassword(const QString& password);
    void setDigest(const QString& sha256Hex);
    // A password that opens an old hash rewrites it (oldHashKind tells whether to save).
    bool checkPassword(const QString& password);
    // The lower-case hex SHA-256 of the password, as the client sends it.
    bool checkPasswordDigest(const QString& sha256Hex);
    static QString digestOf(const QString& password);
    // An address the player gave.
    bool hasMail() const;
    // The credentials the account still lacks, as the player record's bits.
    qint64 credentialsMask() const;

    // Two capital letters, or empty when the player gave none.
    QString countryCode() const;

    // The player record the server's answers carry (sign-in, settings, avatar), with its profile
    // and the deals the player has played.
    QJsonObject playerInfo(qint64 playedDeals) const;
    // The record's statistics.
    static QJsonObject stat(qint64 playedDeals);
    // Every local account stands in this series.
    static inline const QString kSerie = QStringLiteral("S07");

    QJsonObject toJson() const;
    static std::optional<LocalAccount> fromJson(const QJsonObject& object);
    bool operator==(const LocalAccount&) const = default;
};

// Compares two hashes in a time that tells nothing of where they differ.
bool sameHash(const QString& a, const QString& b);

} // namespace qv::local
