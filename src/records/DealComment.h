#pragma once

#include "model/Contract.h"
#include "model/Deal.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class DealComment;
using DealCommentPtr = std::shared_ptr<DealComment>;

// One commented deal: the author's line with the comments on the bidding and the play, and the
// player's own result next to it. Built only from an answer.
class DealComment {
public:
    // The author's line from the "dealCommented" object; the player's result starts empty (no
    // contract, 0 tricks, no declarer) and is set by the reader of the whole answer.
    static DealCommentPtr fromDictionary(const QJsonObject& dictionary);

    // The four hands with the commented auction and play; every card stays in its hand.
    const DealPtr& deal() const { return m_deal; }
    const std::optional<QString>& bidsComment() const { return m_bidsComment; }
    const std::optional<QString>& cardsComment() const { return m_cardsComment; }
    // Tricks of the commented line.
    qint64 nbTricks() const { return m_nbTricks; }

    const std::optional<Contract>& contractPlayer() const { return m_contractPlayer; }
    void setContractPlayer(std::optional<Contract> v) { m_contractPlayer = std::move(v); }
    qint64 nbTricksPlayer() const { return m_nbTricksPlayer; }
    void setNbTricksPlayer(qint64 v) { m_nbTricksPlayer = v; }
    // Seat 0..3, -1 none.
    qint64 declarerPlayer() const { return m_declarerPlayer; }
    void setDeclarerPlayer(qint64 v) { m_declarerPlayer = v; }

private:
    DealComment() = default;

    DealPtr m_deal;
    std::optional<QString> m_bidsComment;
    std::optional<QString> m_cardsComment;
    qint64 m_nbTricks = 0;
    std::optional<Contract> m_contractPlayer;
    qint64 m_nbTricksPlayer = 0;
    qint64 m_declarerPlayer = -1;
};

} // namespace qv
