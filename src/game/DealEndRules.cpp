/*
 * Maps a tournament category and a few flags to the choices made when an auction or a deal ends.
 * No state is kept, so the functions can be called in any order. Inside each one the order of the
 * tests is the precedence: an early return or the first matching branch hides the later cases.
 * Categories without a constant here get the default outcomes.
 */
#include "game/DealEndRules.h"

namespace qv {

namespace {
constexpr qint64 kPartnerTraining = 4;
constexpr qint64 kDuel = 5;
constexpr qint64 kSeries = 8;
constexpr qint64 kCommented = 9;
constexpr qint64 kElite = 10;
constexpr qint64 kEasy = 29;
constexpr qint64 kLesson = 22;
} // namespace

DealEndRules::PanelButtons DealEndRules::contractPanel(bool passedOut, bool isReplay, qint64 category,
                                                       bool userIsLeader) {
    if (passedOut) {
        if (isReplay)
            return {PanelAction::Restart, PanelAction::Continue, true};
        return {PanelAction::Hidden, PanelAction::Close, false};
    }
    // Tested before the replay case, so a user who does not lead gets no restart button in this
    // category, even on a replay.
    if (category == kPartnerTraining && !userIsLeader)
        return {PanelAction::Hidden, PanelAction::Play, false};
    if (isReplay)
        return {PanelAction::Restart, PanelAction::Play, true};
    return {PanelAction::Hidden, PanelAction::Play, false};
}

DealEndRules::Counters DealEndRules::counters(qint64 category, bool isReplay, bool first, bool last,
                                              bool hasDuel, bool hasAuthor) {
    Counters c;
    // A duel outranks the category. The summary is set before the replay return, so a replay still
    // carries it while the flags stay false.
    if (hasDuel)
        c.summary = Summary::Duel;
    else if (category == kPartnerTraining)
        c.summary = Summary::PerPair;
    else if (category == kSeries)
        c.summary = Summary::Series;
    // A replayed deal counts nothing more: the server does not count it either.
    if (isReplay)
        return c;
    c.seriesPlayed = c.summary == Summary::Series && last;
    c.authorPlayed = hasAuthor && category == kCommented && last;
    if (category == kElite) {
        // In a one-deal tournament first and last both hold, so that deal sets both flags.
        c.elitesDirty = first || last;
        c.elitesPlayed = last;
    } else if (category == kEasy) {
        c.easyDirty = first || last;
        c.easyPlayed = last;
    }
    return c;
}

bool DealEndRules::isPromptPoint(qint64 n, qint64 f1, qint64 f2) {
    if (n == f1)
        return true;
    // Testing f2 > 0 first keeps the remainder from dividing by zero. With f1 = 3 and f2 = 5 the
    // points are 3, 8, 13 and so on.
    return f2 > 0 && n > f1 && (n - f1) % f2 == 0;
}

DealEndRules::Prompt DealEndRules::prompt(qint64 category, bool hasPseudo, bool hasEmail, bool hasPassword,
                                          qint64 n, qint64 f1, qint64 f2) {
    if (category == kLesson)
        return Prompt::None;
    if (!hasPseudo)
        return Prompt::Nickname;
    // A missing nickname is asked for at any n; email and password wait for a prompt point, one
    // per call.
    if (!isPromptPoint(n, f1, f2))
        return Prompt::None;
    if (!hasEmail)
        return Prompt::Email;
    if (!hasPassword)
        return Prompt::Password;
    return Prompt::None;
}

DealEndRules::NextScreen DealEndRules::nextScreen(qint64 category, bool isReplay) {
    if (category == kLesson)
        return NextScreen::LessonComment;
    if (isReplay)
        return NextScreen::ReplayResult;
    switch (category) {
    case kPartnerTraining:
        return NextScreen::PartnerEndOfDeal;
    case kDuel:
        return NextScreen::Duel;
    case kCommented:
        return NextScreen::DealComment;
    default:
        return NextScreen::DealResult;
    }
}

std::optional<QString> DealEndRules::resultDealID(bool tournamentPlayed, const QStringList& dealIds,
                                                  const std::optional<QString>& dealID) {
    if (!tournamentPlayed)
        return dealID;
    // Searches from the end and skips empty IDs: a, b and then an empty one give b.
    for (auto it = dealIds.crbegin(); it != dealIds.crend(); ++it)
        if (!it->isEmpty())
            return *it;
    return std::nullopt;
}

} // namespace qv
