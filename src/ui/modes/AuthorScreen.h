#pragma once

#include <QString>

namespace qv {

// The screen of one comment author as the commented tournaments screen embeds it by its
// ScreenFactory name (set-up: AuthorSetup), refilled for each author.
class AuthorScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXAuthorViewController");

    AuthorScreen() = delete;
};

} // namespace qv
