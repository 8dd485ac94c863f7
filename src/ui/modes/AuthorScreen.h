#pragma once

#include "records/AuthorComments.h"

namespace qv {

// The screen of one comment author as the commented tournaments screen embeds it by its
// ScreenFactory name, refilled for each author.
class AuthorScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXAuthorViewController");

    virtual ~AuthorScreen() = default;
    virtual void setData(const AuthorCommentsPtr& author) = 0;
};

} // namespace qv
