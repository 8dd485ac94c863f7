/*
 * Works out the title, action and visibility of the result screen's buttons from one set of
 * inputs, keeping nothing between calls. Categories with their own rule return from inside the
 * switch; the others go on to the common rule below it. The small helpers write recurring outcomes
 * into the shared Output.
 */
#include "results/DealPlayButtonRule.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "session/GameStarters.h"

#include <memory>

namespace qv {

namespace {

// Only the title depends on the index: -1 offers the next deal, another value resumes. The action
// is the same for both.
void continueSetup(DealPlayButtonRule::Output& out, const Tournament& t) {
    out.title = t.currentDealIndex() == -1 ? L(QStringLiteral("Next Deal")) : L(QStringLiteral("Resume"));
    out.action = DealPlayButtonRule::Action::next;
}

void nextTournament(DealPlayButtonRule::Output& out, DealPlayButtonRule::Action action) {
    out.title = L(QStringLiteral("Next Tournament"));
    out.action = action;
}

// Leaves closeShown alone, so the close button stays available.
void hidePlay(DealPlayButtonRule::Output& out) {
    out.playShown = false;
    out.action = DealPlayButtonRule::Action::none;
    out.title.clear();
}

} // namespace

DealPlayButtonRule::Output DealPlayButtonRule::evaluate(const Input& in) {
    Output out;
    if (!in.tournament)
        return out;
    const Tournament& t = *in.tournament;
    out.playShown = true;
    out.closeShown = true;
    // Read from the tournament itself and used by the cases in the switch, whereas the common rule
    // below relies on the caller's closedOrPlayed flag.
    const bool over = t.played() || t.isClosed();
    const qint64 category = t.categoryID();
    switch (category) {
    case 1:
        // Applies at exactly one played deal; a count of 0 or 2, or a known email, takes the
        // ordinary branch.
        if (in.nbDealPlayed == 1 && !in.hasEmail) {
            out.title = L(QStringLiteral("discoverQuavindel"));
            out.action = Action::home;
            out.closeShown = false;
        } else {
            out.title = L(QStringLiteral("Next Deal"));
            out.action = Action::next;
        }
        return out;
    case 9:
        if (over && in.fromArchive) {
            hidePlay(out);
            out.hideCommentsSeparator = true;
        } else if (over) {
            // Without an author (opened from the table) the counts read 0.
            const qint64 total = in.author ? in.author->nbTournamentTotal() : 0;
            const qint64 played = in.author ? in.author->nbTournamentPlayed() : 0;
            // With 12 in total and 11 played the action is next; at 12 of 12, or 0 of 0, it is
            // noMoreCommented under the same title.
            nextTournament(out, total > played ? Action::next : Action::noMoreCommented);
        } else {
            continueSetup(out, t);
        }
        return out;
    case 10:
    case 29:
        if (over) {
            const ChallengeSerieDataPtr& record = category == 10 ? in.elites : in.easyTournaments;
            // Equal counts mean no tournament is left to offer. Without a record this cannot be
            // told, and the button still leads to the next one.
            if (in.fromArchive || (record && record->nbTotalTournament() == record->nbTournamentPlayed()))
                hidePlay(out);
            else
                nextTournament(out, Action::next);
        } else {
            continueSetup(out, t);
        }
        return out;
    case 8:
        if (over) {
            out.action = Action::next;
            // The ordinal names the coming tournament, hence the plus one: 3 played shows the 4th.
            // Without a count the title has no number.
            out.title = in.seriesPlayed
                            ? QStringLiteral("%1 (%2)").arg(L(QStringLiteral("Next Tournament")),
                                                            formatOrdinal(*in.seriesPlayed + 1, in.locale))
                            : L(QStringLiteral("Next Tournament"));
        } else {
            continueSetup(out, t);
        }
        return out;
    default:
        break;
    }
    if (!in.closedOrPlayed) {
        continueSetup(out, t);
    } else if (GameStarters::categoryIsFederalTournament(category)) {
        if (t.isInstant())
            nextTournament(out, Action::nextInstant);
        else {
            out.title = L(QStringLiteral("subscribeNextTournament"));
            out.action = Action::nextFederal;
        }
    } else {
        hidePlay(out);
    }
    // Comes on top of the outcome chosen above and changes neither title nor action.
    if (category == 15 && in.closedOrPlayed)
        out.hideCommentsSeparator = true;
    return out;
}

} // namespace qv
