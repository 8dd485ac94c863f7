#pragma once

#include "records/AuthorComments.h"
#include "records/DealComment.h"

#include <QString>

namespace qv {

// A commented deal's comment, fetched by whoever opens the screen.
struct DealCommentSetup {
    QString dealID;
    // The tournament has no deal left: the next button leads to the next tournament.
    bool isLastDeal = false;
    DealCommentPtr comment;
    // Replay, ranking and next; without them, closeOnly gives a single Close button.
    bool showButtons = true;
    bool showCloseButton = false;
    // Commented tournaments only: replay and next play on with this author.
    AuthorCommentsPtr author;
};

} // namespace qv
