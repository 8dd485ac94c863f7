#pragma once

#include "records/Tournament.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class AuthorComments;
using AuthorCommentsPtr = std::shared_ptr<AuthorComments>;

// One author of commented tournaments, as the author list and the author screen show it.
class AuthorComments {
public:
    // Every key on its own: a missing key, or one of another JSON type, keeps the default (empty
    // text, none, or -1 for the counters and profiles).
    static AuthorCommentsPtr fromDictionary(const QJsonObject& dictionary);

    // Names the author in the commented-tournament play call and in the archives.
    const QString& authorID() const { return m_authorID; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& avatarURL() const { return m_avatarURL; }
    // A path below the server root.
    const std::optional<QString>& avatarBackgroundURL() const { return m_avatarBackgroundURL; }
    // The country whose flag the author list shows.
    const QString& commentsCountryCode() const { return m_commentsCountryCode; }
    const QString& authorCountryCode() const { return m_authorCountryCode; }
    const QString& commentsLang() const { return m_commentsLang; }
    const QString& commentsLangCode() const { return m_commentsLangCode; }
    // "description" on the wire.
    const QString& presentation() const { return m_presentation; }
    qint64 nbTournamentTotal() const { return m_nbTournamentTotal; }
    qint64 nbTournamentPlayed() const { return m_nbTournamentPlayed; }
    void setNbTournamentPlayed(qint64 v) { m_nbTournamentPlayed = v; }
    qint64 bidsConventionProfil() const { return m_bidsConventionProfil; }
    qint64 cardsConventionProfil() const { return m_cardsConventionProfil; }
    qint64 resultType() const { return m_resultType; }
    // The player's latest tournament of this author.
    const TournamentPtr& tournament() const { return m_tournament; }
    void setTournament(TournamentPtr v) { m_tournament = std::move(v); }

private:
    QString m_authorID;
    QString m_name;
    std::optional<QString> m_avatarURL;
    std::optional<QString> m_avatarBackgroundURL;
    QString m_commentsCountryCode;
    QString m_authorCountryCode;
    QString m_commentsLang;
    QString m_commentsLangCode;
    QString m_presentation;
    qint64 m_nbTournamentTotal = -1;
    qint64 m_nbTournamentPlayed = -1;
    qint64 m_bidsConventionProfil = -1;
    qint64 m_cardsConventionProfil = -1;
    qint64 m_resultType = -1;
    TournamentPtr m_tournament;
};

} // namespace qv
