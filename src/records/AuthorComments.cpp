/*
 * Builds a shared author record from a JSON object, reading each field independently so that one
 * bad value does not spoil the rest.
 */
#include "records/AuthorComments.h"

#include "platform/JsonReader.h"

namespace qv {

AuthorCommentsPtr AuthorComments::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto a = std::make_shared<AuthorComments>();
    a->m_authorID = r.text("authorID").value_or(QString());
    a->m_name = r.text("name").value_or(QString());
    // Both picture addresses stay optional, so a missing one remains distinct from an empty text.
    a->m_avatarURL = r.text("avatarURL");
    a->m_avatarBackgroundURL = r.text("avatarBackgroundURL");
    a->m_commentsCountryCode = r.text("commentsCountryCode").value_or(QString());
    a->m_authorCountryCode = r.text("authorCountryCode").value_or(QString());
    a->m_commentsLang = r.text("commentsLang").value_or(QString());
    a->m_commentsLangCode = r.text("commentsLangCode").value_or(QString());
    a->m_presentation = r.text("description").value_or(QString());
    // Here -1 marks an unknown number, since 0 is a real count.
    a->m_nbTournamentTotal = r.int64("nbTournamentTotal").value_or(-1);
    a->m_nbTournamentPlayed = r.int64("nbTournamentPlayed").value_or(-1);
    a->m_bidsConventionProfil = r.int64("bidsConventionProfil").value_or(-1);
    a->m_cardsConventionProfil = r.int64("cardsConventionProfil").value_or(-1);
    a->m_resultType = r.int64("resultType").value_or(-1);
    // Without this object the pointer stays null, so users of tournament() must check it.
    if (const auto tournament = r.object("tournament"))
        a->m_tournament = Tournament::tournamentWithDictionary(*tournament);
    return a;
}

} // namespace qv
