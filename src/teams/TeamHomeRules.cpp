/*
 * Decides what the teams home shows, from a championship record: the view, its entries and badges,
 * the table rows and the play button. For the member tables, memberLayout condenses the record
 * into a few numbers; mainRows and secondaryRows count rows from them, and mainRow and
 * secondaryRow turn an index into a row. Counts and index arithmetic mirror each other, so a row
 * added to one must be added to the other. Nothing is kept between calls.
 */
#include "teams/TeamHomeRules.h"

#include "platform/Localization.h"
#include "records/Team.h"
#include "records/TeamTour.h"
#include "records/Tournament.h"

#include <algorithm>

namespace qv {

TeamHomeRules::ViewKind TeamHomeRules::viewKind(const TeamChampionshipData* data) {
    if (!data)
        return ViewKind::none;
    return data->team() ? ViewKind::member : ViewKind::teamless;
}

QString TeamHomeRules::title(const TeamChampionshipData* data) {
    if (data && data->team())
        return data->team()->name();
    return L(QStringLiteral("teamChampionship"));
}

QList<TeamHomeRules::Entry> TeamHomeRules::teamlessEntries(const TeamChampionshipData* data) {
    QList<Entry> entries{Entry::createTeam, Entry::joinTeam, Entry::invitations};
    if (data && data->championshipStarted())
        entries << Entry::rankings;
    return entries;
}

QList<TeamHomeRules::Entry> TeamHomeRules::memberEntries(const TeamChampionshipData& data, qint64 playerID) {
    QList<Entry> entries{Entry::writeToTeam};
    const TeamPtr& team = data.team();
    if (team && team->playerIsCaptain(playerID))
        entries << Entry::manageTeam;
    if (data.championshipStarted() && data.period()) {
        entries << Entry::rankings;
        if (team && team->hasDivision())
            entries << Entry::teamResults;
    }
    return entries;
}

QString TeamHomeRules::titleKey(Entry entry) {
    switch (entry) {
    case Entry::createTeam:
        return QStringLiteral("createTeam");
    case Entry::joinTeam:
        return QStringLiteral("joinTeam");
    case Entry::invitations:
        return QStringLiteral("manageTeamInvites");
    case Entry::rankings:
        return QStringLiteral("Rankings");
    case Entry::writeToTeam:
        return QStringLiteral("writeToTeam");
    case Entry::manageTeam:
        return QStringLiteral("manageTeam");
    case Entry::teamResults:
        return QStringLiteral("myTeamResults");
    }
    return {};
}

QString TeamHomeRules::icon(Entry entry) {
    switch (entry) {
    case Entry::createTeam:
        return QStringLiteral("icon-creer-equipe");
    case Entry::joinTeam:
        return QStringLiteral("icon-rejoindre-equipe");
    case Entry::invitations:
        return QStringLiteral("icon-gerer-invitations");
    case Entry::rankings:
    case Entry::teamResults:
        return QStringLiteral("icon-tour-classement");
    case Entry::writeToTeam:
        return QStringLiteral("icon-messages-equipe");
    case Entry::manageTeam:
        return QStringLiteral("icon-manager-equipe");
    }
    return {};
}

qint64 TeamHomeRules::badge(Entry entry, const TeamChampionshipData* data) {
    if (!data)
        return 0;
    switch (entry) {
    // The same request count serves both roles: teamlessEntries offers invitations and
    // memberEntries offers manageTeam, so one list never carries the number twice.
    case Entry::invitations:
    case Entry::manageTeam:
        return data->nbRequests();
    case Entry::writeToTeam:
        return data->nbMessages();
    default:
        return 0;
    }
}

std::optional<QString> TeamHomeRules::rankingPeriod(const TeamChampionshipData& data) {
    if (data.period())
        return data.period()->periodID();
    // The emptiness test must come before last(), which Qt does not allow on an empty list.
    if (!data.listAvailablePeriodID().isEmpty())
        return data.listAvailablePeriodID().last();
    return std::nullopt;
}

bool TeamHomeRules::showsPeriodNotice(const TeamChampionshipData& data) {
    const TeamPtr& team = data.team();
    // A started championship needs no notice once a team with a division can fill its lead places:
    // of 4 places, 3 players keep the notice and 4 drop it.
    if (data.championshipStarted() && team && team->hasDivision() &&
        team->players().size() >= data.nbLeadPlayersPerTeam())
        return false;
    return data.dateNextPeriod().has_value();
}

TeamHomeRules::MemberLayout TeamHomeRules::memberLayout(const TeamChampionshipData& data, qint64 playerID,
                                                        bool wide, int entries, int archives,
                                                        qint64 totalArchives) {
    MemberLayout l;
    l.hasTeam = data.team() != nullptr;
    l.wide = wide;
    l.captain = l.hasTeam && data.team()->playerIsCaptain(playerID);
    l.notice = showsPeriodNotice(data);
    l.lead = int(std::max<qint64>(0, data.nbLeadPlayersPerTeam()));
    // Never below 0, whatever the summary says.
    l.substitutes = int(std::max<qint64>(0, data.nbMaxPlayersPerTeam() - data.nbLeadPlayersPerTeam()));
    l.entries = entries;
    l.archives = archives;
    // 20 archives held of 45 leave room for a "more" row, 45 of 45 do not. noticeHeight is not set
    // here and keeps its default of 36.
    l.moreArchives = archives < totalArchives;
    return l;
}

int TeamHomeRules::mainRows(const MemberLayout& l) {
    const int p = l.notice ? 2 : 0;
    // The fixed six are three headings, two separators and the history row; entries and archives
    // go to secondaryRow. A notice, 4 lead and 2 substitutes make 2 + 4 + 2 + 6 = 14 rows.
    if (l.wide)
        return p + l.lead + l.substitutes + 6;
    // 3 entries, a notice, 4 lead, 2 substitutes and one archive row give 3 + 2 + 4 + 2 + 1 + 12 =
    // 24 for a captain, so row 23 is the closing separator from ending(). Another member has one
    // row more, the leave line.
    const int n = l.entries + p + l.lead + l.substitutes + archiveRows(l) + 12;
    if (!l.hasTeam)
        return n - 1;
    return l.captain ? n : n + 1;
}

int TeamHomeRules::secondaryRows(const MemberLayout& l) {
    if (!l.wide)
        return 0;
    const int n = l.entries + archiveRows(l);
    if (!l.hasTeam)
        return n + 4;
    return l.captain ? n + 5 : n + 6;
}

namespace {

using Row = TeamHomeRules::Row;
using RowItem = TeamHomeRules::RowItem;

RowItem separator() {
    return {Row::separator, 0, {}, 10};
}
RowItem heading(const char* key) {
    return {Row::heading, 0, QString::fromLatin1(key), 38};
}

// The archive block's row j.
RowItem archiveRow(const TeamHomeRules::MemberLayout& l, int j) {
    if (l.archives == 0)
        return j == 0 ? RowItem{Row::noArchive, 0, {}, 50} : RowItem{};
    if (j < l.archives)
        return {Row::archive, j, {}, 50};
    // Here j equals the number held, so with 20 archives rows 0 to 19 show them and row 20 is
    // "more".
    if (j == l.archives && l.moreArchives)
        return {Row::archiveMore, 0, {}, 50};
    return {};
}

// The rows after the archive block's separator: all teams, then the leave line or a separator.
RowItem ending(const TeamHomeRules::MemberLayout& l, int k) {
    switch (k) {
    case 0:
        return {Row::allTeams, 0, {}, 50};
    case 1:
        return l.captain ? separator() : RowItem{Row::leave, 0, {}, 50};
    case 2:
        return l.captain ? RowItem{} : separator();
    default:
        return {};
    }
}

} // namespace

TeamHomeRules::RowItem TeamHomeRules::mainRow(const MemberLayout& l, int row) {
    if (!l.hasTeam || row < 0)
        return {};
    const int L = l.lead;
    const int S = l.substitutes;
    const int A = archiveRows(l);
    if (l.wide) {
        const int p = l.notice ? 2 : 0;
        if (l.notice && row == 0)
            return {Row::notice, 0, {}, l.noticeHeight};
        if (l.notice && row == 1)
            return separator();
        // r counts from the first heading, with or without a notice. With L = 4 and S = 2, r = 1
        // to 4 are starters 0 to 3, 5 is a separator, 6 a heading, 7 and 8 substitutes 0 and 1.
        const int r = row - p;
        if (r == 0)
            return heading("titulaires");
        if (r >= 1 && r <= L)
            return {Row::starter, r - 1, {}, 60};
        if (r == L + 1)
            return separator();
        if (r == L + 2)
            return heading("substitutes");
        if (r >= L + 3 && r <= L + S + 2)
            return {Row::substitute, r - L - 3, {}, 60};
        if (r == L + S + 3)
            return separator();
        if (r == L + S + 4)
            return heading("teamHistory");
        if (r == L + S + 5)
            return {Row::history, 0, {}, 60};
        return {};
    }
    const int N = l.entries;
    if (row < N)
        return {Row::entry, row, {}, 50};
    if (l.notice && row == N)
        return separator();
    if (l.notice && row == N + 1)
        return {Row::notice, 0, {}, l.noticeHeight};
    const int r = row - N - (l.notice ? 2 : 0);
    if (r == 0)
        return separator();
    if (r == 1)
        return heading("titulaires");
    if (r >= 2 && r <= L + 1)
        return {Row::starter, r - 2, {}, 60};
    if (r == L + 2)
        return separator();
    if (r == L + 3)
        return heading("substitutes");
    if (r >= L + 4 && r <= L + S + 3)
        return {Row::substitute, r - L - 4, {}, 60};
    if (r == L + S + 4)
        return separator();
    if (r == L + S + 5)
        return {Row::archiveHeading, 0, {}, 50};
    // The archive rows shift what follows: with L = 4, S = 2 and A = 1, r = 12 is the archive row,
    // 13 a separator and 17 the first row of ending().
    if (r >= L + S + 6 && r <= L + S + A + 5)
        return archiveRow(l, r - L - S - 6);
    if (r == L + S + A + 6)
        return separator();
    if (r == L + S + A + 7)
        return heading("teamHistory");
    if (r == L + S + A + 8)
        return {Row::history, 0, {}, 60};
    if (r == L + S + A + 9)
        return separator();
    return ending(l, r - L - S - A - 10);
}

TeamHomeRules::RowItem TeamHomeRules::secondaryRow(const MemberLayout& l, int row) {
    // In the narrow layout mainRow already serves these rows, so this table is empty, in step with
    // the 0 from secondaryRows.
    if (!l.hasTeam || !l.wide || row < 0)
        return {};
    const int N = l.entries;
    const int A = archiveRows(l);
    if (row < N)
        return {Row::entry, row, {}, 50};
    if (row == N)
        return separator();
    if (row == N + 1)
        return {Row::archiveHeading, 0, {}, 50};
    if (row >= N + 2 && row <= N + A + 1)
        return archiveRow(l, row - N - 2);
    if (row == N + A + 2)
        return separator();
    return ending(l, row - N - A - 3);
}

QString TeamHomeRules::titleForm(const QString& key, const QString& lineBreak) {
    // The substitute case of playButton fills some of the same keys with a time. Here the time
    // goes into the subtitle instead, so the words alone make the title and trimming drops blanks
    // left at its ends.
    QString text = LF(key, QString());
    text.replace(QLatin1Char('\n'), lineBreak);
    return text.trimmed();
}

namespace {

QString withBreaks(QString text, const QString& lineBreak) {
    return text.replace(QLatin1Char('\n'), lineBreak);
}

// The waiting texts: next tour, else next period. `targetAlways` names the date that stays the
// target even without a time left.
void waiting(TeamHomeRules::PlayButton& b, const TeamChampionshipData& data,
             const TeamHomeRules::TimeLeft& timeLeft, bool tourTargetAlways, bool periodTargetAlways) {
    // A next tour date settles the matter: even without a time left for it the function returns
    // rather than fall back to the next period. Title and subtitle need a time; the target may do
    // without.
    if (const auto& next = data.dateNextTour()) {
        const auto t = timeLeft(*next);
        if (t || tourTargetAlways)
            b.target = *next;
        if (t) {
            b.title = TeamHomeRules::titleForm(QStringLiteral("nextTurnIn"), QString());
            b.subtitle = *t;
        }
        return;
    }
    if (const auto& period = data.dateNextPeriod()) {
        const auto t = timeLeft(*period);
        if (t || periodTargetAlways)
            b.target = *period;
        if (t) {
            b.title = TeamHomeRules::titleForm(QStringLiteral("teamNextPeriod"), QString());
            b.subtitle = *t;
        }
    }
}

} // namespace

// The cases are tried in order and each returns, so later ones rely on earlier ones: past the
// second test the team is non-null, past the third the tour is. A button returned at its defaults
// is disabled and blank.
TeamHomeRules::PlayButton TeamHomeRules::playButton(const TeamChampionshipData& data, qint64 playerID,
                                                    const TimeLeft& timeLeft) {
    PlayButton b;
    const TeamPtr& team = data.team();
    const TeamTourPtr& tour = data.tour();
    if (!data.championshipStarted() && data.dateNextPeriod()) {
        if (const auto t = timeLeft(*data.dateNextPeriod())) {
            b.target = data.dateNextPeriod();
            b.title = titleForm(QStringLiteral("championshipStartDuration"), QStringLiteral(" "));
            b.subtitle = *t;
        }
        return b;
    }
    if (!team || !team->hasDivision()) {
        if (data.dateNextPeriod())
            if (const auto t = timeLeft(*data.dateNextPeriod())) {
                b.target = data.dateNextPeriod();
                b.title = titleForm(QStringLiteral("teamNextPeriod"), QStringLiteral(" "));
                b.subtitle = *t;
            }
        return b;
    }
    if (!tour) {
        waiting(b, data, timeLeft, true, false);
        return b;
    }
    if (team->playerIsSubstitute(playerID)) {
        // enabled stays false for a substitute even though there is a tour; the title says why and
        // the subtitle gives the wait on one line. Whichever date is used becomes the target even
        // when no time is known.
        b.substitute = true;
        b.title = L(QStringLiteral("playerIsSubstitute"));
        if (const auto& next = data.dateNextTour()) {
            b.target = *next;
            if (const auto t = timeLeft(*next))
                b.subtitle = withBreaks(LF(QStringLiteral("nextTurnIn"), *t), QStringLiteral(" "));
        } else if (const auto& period = data.dateNextPeriod()) {
            b.target = *period;
            if (const auto t = timeLeft(*period))
                b.subtitle = withBreaks(LF(QStringLiteral("teamNextPeriod"), *t), QStringLiteral(" "));
        }
        return b;
    }
    const TournamentPtr& tournament = tour->tournament();
    if (tournament && tournament->isClosedOrPlayed()) {
        // The flags are the reverse of the case without a tour: with no time left known, a next
        // tour date gives no target here, while a next period date still does.
        waiting(b, data, timeLeft, false, true);
        return b;
    }
    const auto t = tour->endDate() ? timeLeft(*tour->endDate()) : std::nullopt;
    // An existing tournament keeps the button usable even without a known time; with no tournament
    // yet, a time left until the tour's end is required.
    if (!tournament && !t)
        return b;
    b.enabled = true;
    b.green = true;
    // One deal played is enough to resume; a tournament with 0 deals reads as a fresh start, as
    // does a missing one. playAction draws the same line.
    const bool resume = tournament && tournament->nbDealPlayed() >= 1;
    b.title = LF(resume ? QStringLiteral("resumeTeamTour") : QStringLiteral("playTeamTour"), tour->tourID());
    if (t) {
        b.target = tour->endDate();
        b.subtitle = Localization::shared().labelled(L(QStringLiteral("Remaining time")), *t);
    }
    return b;
}

TeamHomeRules::PlayAction TeamHomeRules::playAction(const TeamChampionshipData& data) {
    PlayAction a;
    const TeamTourPtr& tour = data.tour();
    if (!tour)
        return a;
    const TournamentPtr& tournament = tour->tournament();
    // Past this test nbDealPlayed is at least 1, so the index computed further down cannot be
    // negative.
    if (!tournament || tournament->nbDealPlayed() <= 0) {
        a.kind = PlayAction::Kind::play;
        return a;
    }
    a.kind = PlayAction::Kind::dealResult;
    a.isClosedOrPlayed = tournament->isClosedOrPlayed();
    const QStringList& ids = tournament->dealIds();
    // An empty ID counts as none. The kind stays dealResult even then, so callers must be ready
    // for a missing dealID.
    const auto usable = [](const QString& id) {
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    if (a.isClosedOrPlayed) {
        if (!ids.isEmpty())
            a.dealID = usable(ids.first());
        return a;
    }
    // The last deal played; beyond the list the last deal listed, and without a list none.
    const qint64 index = tournament->nbDealPlayed() - 1;
    // 3 deals played of 5 listed give ids.at(2); 7 played of 5 listed give the fifth.
    if (index < ids.size())
        a.dealID = usable(ids.at(index));
    else if (!ids.isEmpty())
        a.dealID = usable(ids.last());
    return a;
}

} // namespace qv
