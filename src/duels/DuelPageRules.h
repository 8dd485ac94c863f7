#pragma once

#include "records/DuelSummary.h"

namespace qv {

// When the duels page asks the session for a fresh page of a segment.
class DuelPageRules {
public:
    DuelPageRules() = delete;

    // A missing or dirty page, or one not at offset 0; `lastAnswered` is the page the page's own
    // request brought last, which is never asked again for its offset alone, so that a server
    // answering another offset does not make the page reload without end.
    static bool needsReload(const DuelSummaryPtr& page, const DuelSummaryPtr& lastAnswered);
    // Whether the first, second or third counter of a row leads to the duel history.
    static bool hasFinishedDuel(const DuelHistory& history);
};

} // namespace qv
