#pragma once

#include <QString>

namespace qv {

// A commented deal's comment.
struct DealCommentSetup {
    QString dealID;
    bool isLastDeal = false;
};

} // namespace qv
