/*
 * Reads the commented line of a deal from JSON; the deal stays unset without a "deal" object.
 */
#include "records/DealComment.h"

#include "platform/JsonReader.h"

namespace qv {

DealCommentPtr DealComment::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    // The constructor is private, so make_shared could not call it.
    DealCommentPtr c(new DealComment());
    if (const auto deal = r.object("deal"))
        c->m_deal = Deal::fromServerDealState(ServerDealState::fromDictionary(*deal), true);
    c->m_bidsComment = r.text("commentsBids");
    c->m_cardsComment = r.text("commentsCards");
    c->m_nbTricks = r.int64("nbTricks").value_or(0);
    return c;
}

} // namespace qv
