/*
 * Carries what the deal screen shows about one deal: the player's result, the list of contracts
 * with counts, three texts, a game id and the comments room. It is a plain value holder that
 * fromDictionary fills from a JSON answer and that callers can also fill through the setters. The
 * setters are independent of each other, so whoever replaces the contract rows must also bring the
 * player's row index and the counts into line. The getters of strings, optionals and the room
 * return references into the object, which must therefore outlive them.
 */
#pragma once

#include "records/ChatRoom.h"
#include "records/ResultDealTournament.h"
#include "records/TournamentResult.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The summary of one deal for the deal screen.
class DealResultSummary {
public:
    DealResultSummary() = default;

    static DealResultSummary fromDictionary(const QJsonObject& dictionary);

    const std::optional<ResultDealTournament>& result() const { return m_result; }
    void setResult(std::optional<ResultDealTournament> v) { m_result = std::move(v); }
    // One row per contract, in the order of the answer.
    const std::optional<QList<TournamentResultPtr>>& mostPlayedContracts() const {
        return m_mostPlayedContracts;
    }
    void setMostPlayedContracts(std::optional<QList<TournamentResultPtr>> v) {
        // Leaves m_indexPlayerResult and m_nbContracts untouched; an index set for the old rows
        // would now point into the new ones.
        m_mostPlayedContracts = std::move(v);
    }
    const QString& cardPlay() const { return m_cardPlay; }
    void setCardPlay(QString v) { m_cardPlay = std::move(v); }
    const QString& par() const { return m_par; }
    void setPar(QString v) { m_par = std::move(v); }
    const QString& analysis() const { return m_analysis; }
    void setAnalysis(QString v) { m_analysis = std::move(v); }
    const std::optional<QString>& gameID() const { return m_gameID; }
    void setGameID(std::optional<QString> v) { m_gameID = std::move(v); }
    // Index of the player's own row in mostPlayedContracts.
    qint64 indexPlayerResult() const { return m_indexPlayerResult; }
    void setIndexPlayerResult(qint64 v) { m_indexPlayerResult = v; }
    qint64 nbPlayers() const { return m_nbPlayers; }
    void setNbPlayers(qint64 v) { m_nbPlayers = v; }
    qint64 nbContracts() const { return m_nbContracts; }
    void setNbContracts(qint64 v) { m_nbContracts = v; }
    // The deal's comments room; null when the answer has none.
    const ChatRoomPtr& chatroom() const { return m_chatroom; }
    void setChatroom(ChatRoomPtr v) { m_chatroom = std::move(v); }

private:
    std::optional<ResultDealTournament> m_result;
    std::optional<QList<TournamentResultPtr>> m_mostPlayedContracts;
    QString m_cardPlay;
    QString m_par;
    QString m_analysis;
    std::optional<QString> m_gameID;
    // -1 means no own row, so check it before using it as a position in the list.
    qint64 m_indexPlayerResult = -1;
    qint64 m_nbPlayers = 0;
    qint64 m_nbContracts = 0;
    ChatRoomPtr m_chatroom;
};

} // namespace qv
