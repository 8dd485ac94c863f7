/*
 * Reads one deal as played at two tables and writes it back under the same keys. The texts for
 * declarer and contract are kept as they came, and seats and Contract objects are worked out from
 * them once while reading. There are no setters, so the derived values cannot drift from the
 * texts. toJson uses the texts alone, which means a letter or contract that could not be
 * interpreted is still passed on.
 */
#include "records/DuelDeal.h"

#include "model/BridgeUtils.h"
#include "records/JsonRead.h"
#include "records/JsonRecord.h"

namespace qv {

namespace {

// An absent letter must be caught here, since the optional is dereferenced for the lookup; it
// gives -1, the same value as the member's default.
qint64 seatOf(const std::optional<QString>& letter) {
    return letter ? BridgeUtils::playerForLetter(*letter) : -1;
}

// No text means no contract at all, whatever the declarer is. With a text, the seat is handed on
// as it is, including -1 when no declarer was given.
std::optional<Contract> contractOf(const std::optional<QString>& text, qint64 declarer) {
    if (!text)
        return std::nullopt;
    return Contract::fromContract(*text, declarer);
}

} // namespace

DuelDealPtr DuelDeal::fromDictionnary(const QJsonObject& dictionary) {
    // The three readers share one pattern: look the key up, convert it, and fall back. Texts stay
    // absent when they cannot be read, numbers become 0 and flags false, so a deal without its
    // flag counts as not played in Duel.
    const auto text = [&](const char* key) { return json::string(dictionary.value(QLatin1String(key))); };
    const auto integer = [&](const char* key) {
        return json::integer(dictionary.value(QLatin1String(key))).value_or(0);
    };
    const auto flag = [&](const char* key) {
        return json::boolean(dictionary.value(QLatin1String(key))).value_or(false);
    };
    auto d = std::make_shared<DuelDeal>();
    d->m_dealID = text("dealIDstr");
    // The fallback 0.0 is neutral: Duel adds a deal to a score only when its result is above or
    // below zero.
    d->m_result = json::number(dictionary.value(QLatin1String("result"))).value_or(0.0);
    d->m_declarerPlayer1 = text("declarerPlayer1");
    d->m_declarerPlayer2 = text("declarerPlayer2");
    d->m_gameIDPlayer1 = text("gameIDPlayer1str");
    d->m_gameIDPlayer2 = text("gameIDPlayer2str");
    d->m_nbTricksPlayer1 = integer("nbTricksPlayer1");
    d->m_nbTricksPlayer2 = integer("nbTricksPlayer2");
    d->m_scorePlayer1 = integer("scorePlayer1");
    d->m_scorePlayer2 = integer("scorePlayer2");
    d->m_playedPlayer1 = flag("playedPlayer1");
    d->m_playedPlayer2 = flag("playedPlayer2");
    d->m_leadPlayer1 = text("leadPlayer1");
    d->m_leadPlayer2 = text("leadPlayer2");
    d->m_contractPlayer1 = text("contractPlayer1");
    d->m_contractPlayer2 = text("contractPlayer2");

    // Seats come before contracts because contractOf needs the declarer's seat. A declarer text
    // "S" gives seat 2, which then goes into the contract of the same table.
    d->m_declarer1 = seatOf(d->m_declarerPlayer1);
    d->m_declarer2 = seatOf(d->m_declarerPlayer2);
    d->m_contract1 = contractOf(d->m_contractPlayer1, d->m_declarer1);
    d->m_contract2 = contractOf(d->m_contractPlayer2, d->m_declarer2);
    return d;
}

QJsonObject DuelDeal::toJson() const {
    // A field added to fromDictionnary needs its line here too, under the same key, or it is lost
    // when the deal is written and read again.
    return JsonRecord()
        .set(QStringLiteral("dealIDstr"), m_dealID)
        .set(QStringLiteral("result"), m_result)
        .set(QStringLiteral("declarerPlayer1"), m_declarerPlayer1)
        .set(QStringLiteral("declarerPlayer2"), m_declarerPlayer2)
        .set(QStringLiteral("gameIDPlayer1str"), m_gameIDPlayer1)
        .set(QStringLiteral("gameIDPlayer2str"), m_gameIDPlayer2)
        .set(QStringLiteral("nbTricksPlayer1"), m_nbTricksPlayer1)
        .set(QStringLiteral("nbTricksPlayer2"), m_nbTricksPlayer2)
        .set(QStringLiteral("scorePlayer1"), m_scorePlayer1)
        .set(QStringLiteral("scorePlayer2"), m_scorePlayer2)
        .set(QStringLiteral("playedPlayer1"), m_playedPlayer1)
        .set(QStringLiteral("playedPlayer2"), m_playedPlayer2)
        .set(QStringLiteral("leadPlayer1"), m_leadPlayer1)
        .set(QStringLiteral("leadPlayer2"), m_leadPlayer2)
        .set(QStringLiteral("contractPlayer1"), m_contractPlayer1)
        .set(QStringLiteral("contractPlayer2"), m_contractPlayer2)
        .toJson();
}

} // namespace qv
