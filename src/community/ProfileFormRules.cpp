/*
 * Holds the profile form's decisions on text lengths, displayed record texts and birth dates, each
 * worked out from its arguments alone. Lengths count UTF-16 units, as QString does, so most emoji
 * count as two.
 */
#include "community/ProfileFormRules.h"

#include <algorithm>

namespace qv {

QString ProfileFormRules::limited(const QString& text, qsizetype limit) {
    // A negative limit means no limit. Past this return the text is longer than the limit, which
    // keeps text.at(cut) in range.
    if (limit < 0 || text.size() <= limit)
        return text;
    qsizetype cut = limit;
    // With limit 3, "ab" plus a two-unit emoji would be cut inside the pair, so the cut moves to 2
    // and "ab" remains.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut);
}

bool ProfileFormRules::acceptsDescriptionEdit(const QString& text, qsizetype start, qsizetype length,
                                              const QString& replacement) {
    if (replacement.isEmpty())
        return true;
    // The length is clamped to 0 up to the text size. Replacing 10 of 250 units keeps 240, so 16
    // new units are accepted and 17 refused.
    const qsizetype kept = text.size() - std::min(std::max<qsizetype>(length, 0), text.size());
    return kept + replacement.size() <= kDescriptionLimit && start >= 0;
}

QString ProfileFormRules::flattenedDescription(const QString& text) {
    // Trimming first removes line feeds at the ends, which would otherwise turn into spaces.
    QString out = text.trimmed();
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString ProfileFormRules::genderKey(qint32 sex) {
    switch (sex) {
    case 1:
        return QStringLiteral("gender_female_label");
    case 2:
        return QStringLiteral("gender_male_label");
    default:
        return {};
    }
}

std::optional<QString> ProfileFormRules::federationText(const std::optional<QString>& shortName,
                                                        const std::optional<QString>& name) {
    if (!name || name->isEmpty())
        return std::nullopt;
    if (shortName)
        return *shortName + QStringLiteral(" - ") + *name;
    return name;
}

std::optional<QString> ProfileFormRules::clubText(const std::optional<QString>& name, bool validated,
                                                  const QString& pending) {
    if (!name)
        return std::nullopt;
    if (validated)
        return name;
    return *name + QStringLiteral(" ( ") + pending + QStringLiteral(" )");
}

bool ProfileFormRules::isNoBirthDate(const std::optional<QDateTime>& date) {
    return !date || !date->isValid() || date->toMSecsSinceEpoch() == 0;
}

int ProfileFormRules::emailPromptType(bool hasEmail, bool hasPassword) {
    if (!hasEmail)
        return 3;
    return hasPassword ? 4 : 5;
}

} // namespace qv
