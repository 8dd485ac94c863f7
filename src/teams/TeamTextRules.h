#pragma once

#include <QString>

namespace qv {

// The rules of what a player types into the team screens; every count is of user-perceived
// characters, so an accent or an emoji with modifiers counts once.
class TeamTextRules {
public:
    TeamTextRules() = delete;

    static constexpr int kNameMax = 32;
    static constexpr int kNameMin = 5;
    static constexpr int kDescriptionMax = 255;

    static int characterCount(const QString& text);
    // The first count characters, never half of one.
    static QString leftCharacters(const QString& text, int count);
    // Letters, marks, digits and " '-_&".
    static bool nameAllowed(const QString& name);
    static QString trimmed(const QString& text) { return text.trimmed(); }
    static bool nameLongEnough(const QString& name) { return characterCount(name.trimmed()) >= kNameMin; }
    static bool descriptionFits(const QString& text) { return characterCount(text) <= kDescriptionMax; }
    // Two decimals and a percent sign, 100 included.
    static QString performanceText(double averagePerformance);
};

} // namespace qv
