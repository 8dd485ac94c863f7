#pragma once

#include "records/AuthorComments.h"

#include <QString>

#include <optional>

namespace qv {

// The deal result screen: which deal of which category, and how it was reached.
struct DealResultSetup {
    std::optional<QString> dealID;
    qint64 categoryID = -1;
    AuthorCommentsPtr author;
    bool isClosedOrPlayed = false;
    bool isFromArchive = false;
    // Reached from the table at the end of a deal; the result may be spoken.
    bool fromGame = false;
    bool playVoice = false;
    bool dontUpdateTraining = false;
};

} // namespace qv
