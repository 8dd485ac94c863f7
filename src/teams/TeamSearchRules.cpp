/*
 * Decides from the length of the typed text whether a search is sent at once, delayed or held
 * back. TeamTextRules does the counting, and playerQuery applies the player minimum again on its
 * own.
 */
#include "teams/TeamSearchRules.h"

#include "teams/TeamTextRules.h"

namespace qv {

TeamSearchRules::Typing TeamSearchRules::teamSearchTyping(const QString& text) {
    const int n = TeamTextRules::characterCount(text);
    if (n >= kTeamSearchMinimum)
        return {Action::armTimer, true};
    // An emptied field lists everything again at once.
    return {n == 0 ? Action::searchNow : Action::keep, false};
}

TeamSearchRules::Typing TeamSearchRules::playerSearchTyping(const QString& text) {
    const int n = TeamTextRules::characterCount(text);
    if (n >= kPlayerSearchMinimum)
        return {Action::armTimer, true};
    // Three characters empty the player list, whereas the same text leaves the team list as it
    // was.
    return {n == 0 ? Action::searchNow : Action::clearList, false};
}

std::optional<TeamSearchRules::PlayerQuery>
TeamSearchRules::playerQuery(bool friendsSegment, const QString& text,
                             const std::optional<QString>& countryCode) {
    if (friendsSegment)
        return PlayerQuery{QString(), true, QString()};
    // Empty text passes and gives a query without a name, carrying just the country if one is
    // chosen.
    if (!text.isEmpty() && TeamTextRules::characterCount(text) < kPlayerSearchMinimum)
        return std::nullopt;
    return PlayerQuery{text, false, countryCode.value_or(QString())};
}

} // namespace qv
