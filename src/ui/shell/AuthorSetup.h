#pragma once

#include "records/AuthorComments.h"

namespace qv {

// One comment author beside the list of authors; the list gives the pane each author it selects.
struct AuthorSetup {
    AuthorCommentsPtr author;
};

} // namespace qv
