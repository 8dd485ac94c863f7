#pragma once

#include <QString>

#include <optional>

namespace qv {

// What the account creation form accepts: a nickname of letters, marks, digits, "-", "_", space,
// "#" and ".", 4 to 32 UTF-16 units; a valid e-mail address; a password as PasswordRules has it.
// Every value is judged without the blanks around it, except the live handling of the nickname.
class NewAccountRules {
public:
    static constexpr int kMaxNickname = 32;
    static constexpr int kMinNickname = 4;

    enum class EmailState { Empty, Valid, Invalid };

    NewAccountRules() = delete;

    // The nickname field's text once typed into: cut at 32 units (never half a pair), then only
    // the characters a nickname may hold.
    static QString liveNickname(const QString& typed);
    // A check is worth sending only above three units of the untrimmed text.
    static bool wantsCheck(const QString& fieldText) { return fieldText.size() > kMinNickname - 1; }
    static bool isNicknameText(const QString& text);

    static EmailState emailState(const QString& email);
    // The gap above the password row: room for the e-mail's red hint when it shows.
    static int passwordRowGap(EmailState state) { return state == EmailState::Invalid ? 10 : -5; }

    // False for a password that holds a character outside letters, marks and digits, or 1 to 3.
    static bool passwordHintValid(const QString& password);
    // "formatPassword" or "InvalidPasswordFormat".
    static QString passwordHintKey(const QString& password);

    // The server's check answers for the signed-in player, who may keep his own nickname; a new
    // account cannot have it, and nicknames are the same without regard to case.
    static bool isOwnNickname(const QString& nickname, const std::optional<QString>& own);

    // The Validate button: a nickname found free and every field acceptable.
    static bool canValidate(bool nicknameChecked, const QString& nickname, const QString& email,
                            const QString& password);
};

} // namespace qv
