#pragma once

#include "records/DealComment.h"

#include <QString>

namespace qv {

// A commented deal's comment: fetched by the screen when none is given.
struct DealCommentSetup {
    QString dealID;
    bool isLastDeal = false;
    DealCommentPtr comment;
    bool showButtons = true;
};

} // namespace qv
