#pragma once

#include "records/TeamChampionshipData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// What the teams home and its two views decide, apart from their widgets: which view, which
// entries, which row is which, and what the play button says.
class TeamHomeRules {
public:
    TeamHomeRules() = delete;

    enum class ViewKind { none, teamless, member };
    static ViewKind viewKind(const TeamChampionshipData* data);
    // The team's name for a member, else the championship's title.
    static QString title(const TeamChampionshipData* data);

    enum class Entry { createTeam, joinTeam, invitations, rankings, writeToTeam, manageTeam, teamResults };
    // The teamless entries, rankings only once the championship has started.
    static QList<Entry> teamlessEntries(const TeamChampionshipData* data);
    // The member entries: chat always, management for the captain, rankings and results once
    // started with a period (results also need a division).
    static QList<Entry> memberEntries(const TeamChampionshipData& data, qint64 playerID);
    static QString titleKey(Entry entry);
    static QString icon(Entry entry);
    static qint64 badge(Entry entry, const TeamChampionshipData* data);
    // The period the rankings open on: the current one, else the last listed, else none.
    static std::optional<QString> rankingPeriod(const TeamChampionshipData& data);

    // Rows of the teamless table: description, separator, one per entry.
    static int teamlessRows(int entries) { return entries + 2; }

    // The member view's rows.
    static constexpr int kWideFrom = 1210;
    static constexpr int kWideCentreShift = -305;
    enum class Row {
        none,
        notice,
        separator,
        heading, // key in RowItem::key
        starter,
        substitute,
        history,
        entry,
        archiveHeading,
        noArchive,
        archive,
        archiveMore,
        allTeams,
        leave,
    };
    struct RowItem {
        Row kind = Row::none;
        int index = 0; // entry, member or archive index
        QString key;   // heading key
        int height = 0;
        bool operator==(const RowItem&) const = default;
    };
    struct MemberLayout {
        bool hasTeam = false;
        bool wide = false;
        bool captain = false;
        bool notice = false;
        int lead = 0;
        int substitutes = 0;
        int entries = 0;
        int archives = 0; // archives held, 0 before the first answer
        bool moreArchives = false;
        int noticeHeight = 36;
    };
    static MemberLayout memberLayout(const TeamChampionshipData& data, qint64 playerID, bool wide,
                                     int entries, int archives, qint64 totalArchives);
    static bool showsPeriodNotice(const TeamChampionshipData& data);
    // Archive rows: one "no archives" row before the first page or for none, else the page and "more".
    static int archiveRows(const MemberLayout& l) {
        return l.archives == 0 ? 1 : l.archives + (l.moreArchives ? 1 : 0);
    }
    static int mainRows(const MemberLayout& l);
    static int secondaryRows(const MemberLayout& l);
    static RowItem mainRow(const MemberLayout& l, int row);
    static RowItem secondaryRow(const MemberLayout& l, int row);

    // The play button at one moment.
    struct PlayButton {
        bool enabled = false;
        bool green = false;
        QString title;
        QString subtitle;
        std::optional<QDateTime> target;
        bool substitute = false; // the button grows to 60 once it has shown this
        bool operator==(const PlayButton&) const = default;
    };
    // Time left until a date, none without the server's clock.
    using TimeLeft = std::function<std::optional<QString>(const QDateTime&)>;
    static PlayButton playButton(const TeamChampionshipData& data, qint64 playerID, const TimeLeft& timeLeft);
    // A title key used as a format with the empty text, line breaks replaced, trimmed.
    static QString titleForm(const QString& key, const QString& lineBreak);

    // What a click on the play button does.
    struct PlayAction {
        enum class Kind { nothing, dealResult, play } kind = Kind::nothing;
        std::optional<QString> dealID;
        bool isClosedOrPlayed = false;
        bool operator==(const PlayAction&) const = default;
    };
    static PlayAction playAction(const TeamChampionshipData& data);
};

} // namespace qv
