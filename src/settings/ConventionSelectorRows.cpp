/*
 * Turns the flat list of groups and profiles into selector rows. Order carries the grouping: a
 * profile belongs to the nearest group entry before it. Null entries give no row, so a row number
 * can differ from its entry's number, and rowToScroll therefore searches the built rows.
 */
#include "settings/ConventionSelectorRows.h"

namespace qv {

QList<ConventionSelectorRow> ConventionSelectorRows::build(const Entries& entries, bool cards) {
    QList<ConventionSelectorRow> rows;
    const qint64 free = ConventionManager::getFreeProfileWithCardsMode(cards);
    for (const auto& entry : entries) {
        ConventionSelectorRow row;
        if (const auto* group = std::get_if<ProfileGroupPtr>(&entry)) {
            if (!*group)
                continue;
            // A group of fewer than two profiles has no title and is 25 high instead of 50.
            const bool titled = (*group)->profiles().size() >= 2;
            row.kind = ConventionSelectorRow::Kind::Group;
            row.group = *group;
            row.title = titled ? (*group)->title() : QString();
            row.fixedHeight = titled ? kTitledGroupHeight : kUntitledGroupHeight;
        } else {
            const ConventionProfilePtr profile = std::get<ConventionProfilePtr>(entry);
            if (!profile)
                continue;
            row.profile = profile;
            // The free profile keeps its secondary name, not bold, even when it is alone in its
            // group.
            if (profile->ID() == free) {
                row.kind = ConventionSelectorRow::Kind::FreeProfile;
                row.title = profile->secondaryName();
                row.extraHeight = kEditButtonRoom;
            } else {
                row.kind = ConventionSelectorRow::Kind::Profile;
                // The lookup goes by id, so if an id stands twice, both rows take the group of its
                // first entry.
                const ProfileGroupPtr group = getGroupForProfile(entries, profile->ID());
                row.boldTitle = group && group->profiles().size() <= 1;
                row.title = row.boldTitle ? profile->primaryName() : profile->secondaryName();
            }
        }
        rows.append(row);
    }
    return rows;
}

ProfileGroupPtr ConventionSelectorRows::getGroupForProfile(const Entries& entries, qint64 profileID) {
    ProfileGroupPtr last;
    for (const auto& entry : entries) {
        if (const auto* group = std::get_if<ProfileGroupPtr>(&entry)) {
            // A null group also replaces the one before it, leaving the profiles that follow
            // without a group.
            last = *group;
            continue;
        }
        const ConventionProfilePtr& profile = std::get<ConventionProfilePtr>(entry);
        if (profile && profile->ID() == profileID)
            return last;
    }
    return last;
}

int ConventionSelectorRows::rowToScroll(const QList<ConventionSelectorRow>& rows, qint64 selectedProfileID) {
    if (selectedProfileID < 0)
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).profile && rows.at(i).profile->ID() == selectedProfileID)
            return int(i);
    return -1;
}

} // namespace qv
