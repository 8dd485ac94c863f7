#include "records/Duel.h"

#include "platform/JsonReader.h"

namespace qv {

DuelPtr Duel::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto record = std::make_shared<Duel>();
    record->m_dictionary = dictionary;
    if (const auto o = r.object(QStringLiteral("player1")))
        record->m_player1 = GamePlayer::fromDictionary(*o);
    if (const auto o = r.object(QStringLiteral("player2")))
        record->m_player2 = GamePlayer::fromDictionary(*o);
    return record;
}

} // namespace qv
