#pragma once

#include <QString>

namespace qv {

// What the account screens accept as a password: letters, marks and digits only, 4 to 32 UTF-16
// units once the blanks around it are gone.
class PasswordRules {
public:
    static constexpr int kMinLength = 4;
    static constexpr int kMaxLength = 32;

    // What one password field's text makes of the prompt.
    struct Outcome {
        bool buttonEnabled = false;
        // "formatPassword" when both texts are acceptable, else "InvalidPasswordFormat".
        QString hintKey;
        bool hintValid = true;
        bool first = true;  // the first text is acceptable
        bool second = true; // the second text is acceptable
    };

    PasswordRules() = delete;

    // Without the blanks and line breaks at both ends.
    static QString trimmed(const QString& text);
    // The first 32 UTF-16 units, one fewer rather than half a surrogate pair.
    static QString cut(const QString& text);
    // Every UTF-16 unit a letter, mark or digit; an empty text is clean.
    static bool isClean(const QString& text);
    static bool isComplete(const QString& text);
    static bool isAcceptable(const QString& text);
    // The texts as typed; the button needs the second one too only when bothRequired.
    static Outcome check(const QString& first, const QString& second, bool bothRequired);
};

} // namespace qv
