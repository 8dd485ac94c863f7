#pragma once

#include "records/AuthorComments.h"

#include <QtGlobal>

namespace qv {

// The screens of one game category (archives, challenges, masters points); the archives of one
// comment author's tournaments also name the author.
struct CategorySetup {
    qint64 categoryID = -1;
    AuthorCommentsPtr author = {};
};

} // namespace qv
