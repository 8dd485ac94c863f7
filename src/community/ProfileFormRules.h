#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// What the profile form decides without a screen: the length limits of its rows, the texts it shows
// for the records and the description it sends.
class ProfileFormRules {
public:
    ProfileFormRules() = delete;

    static constexpr qsizetype kSingleLineLimit = 45;
    static constexpr qsizetype kChatNameLimit = 64;
    static constexpr qsizetype kDescriptionLimit = 256;
    // What the password row shows, whatever the password: it never reaches the form.
    static inline const QString kPasswordMask = QStringLiteral("********");

    // The first `limit` UTF-16 units, one fewer when the cut would split a surrogate pair.
    static QString limited(const QString& text, qsizetype limit);
    // An edit of the description that replaces `length` units at `start` with `replacement`:
    // a deletion always, else only while the result stays within the limit.
    static bool acceptsDescriptionEdit(const QString& text, qsizetype start, qsizetype length,
                                       const QString& replacement);
    // Trimmed at both ends, each line feed inside one space.
    static QString flattenedDescription(const QString& text);
    // The localisation key of the gender; empty for a gender not given.
    static QString genderKey(qint32 sex);
    // "short - name", or the name alone; none without a name.
    static std::optional<QString> federationText(const std::optional<QString>& shortName,
                                                 const std::optional<QString>& name);
    // The name, followed by " ( pending )" until the club is validated; none without a name.
    static std::optional<QString> clubText(const std::optional<QString>& name, bool validated,
                                           const QString& pending);
    // No date, or the very start of 1970, means no birth date.
    static bool isNoBirthDate(const std::optional<QDateTime>& date);
    // The birth dates the picker offers.
    static QDateTime earliestBirthDate() { return QDateTime::fromSecsSinceEpoch(-2208988800, Qt::UTC); }

    // Which prompt a focus on the e-mail row opens, by its type: 3 to add an e-mail, 4 to change it,
    // 5 to set a password first.
    static int emailPromptType(bool hasEmail, bool hasPassword);
};

} // namespace qv
