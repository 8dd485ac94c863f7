/*
 * Builds the rows of a two-step choice, maps the marked row to an outcome and stores the final
 * choice. The validate methods change nothing; they only say what comes next. OpenLevels leads on
 * to the second step, with levelRows, defaultLevel and validateLevel. The free profile and the
 * final selection are both taken on the bids side.
 */
#include "settings/FirstConventionChoice.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "settings/ConventionSettings.h"

namespace qv {

QList<FirstConventionChoice::Row> FirstConventionChoice::systemRows(const QList<ProfileGroupPtr>& groups) {
    // This extra row shifts the groups by one: row 3 is system 2, and row 0 is system -1 for
    // validateSystem.
    QList<Row> rows{{L(QStringLiteral("iDontKnow")), QString()}};
    // A null group still gets a row, so the shift stays the same for the groups after it.
    for (const ProfileGroupPtr& group : groups)
        rows.append({group ? group->title() : QString(), QString()});
    return rows;
}

QList<FirstConventionChoice::Row> FirstConventionChoice::levelRows(const ProfileGroupPtr& group) {
    QList<Row> rows;
    if (group)
        for (const ConventionProfilePtr& profile : group->profiles())
            rows.append({profile->secondaryName(), profile->shortDescription().value_or(QString())});
    rows.append({L(QStringLiteral("defineMyself")), QString()});
    return rows;
}

std::optional<qint64> FirstConventionChoice::defaultLevel(const ProfileGroupPtr& group) {
    if (!group || group->profiles().isEmpty())
        return std::nullopt;
    const auto& profiles = group->profiles();
    // Counted from 0: five profiles give index 2, two give 1, one gives 0.
    const qsizetype index = profiles.size() > 2 ? 2 : profiles.size() - 1;
    return profiles.at(index)->ID();
}

FirstConventionChoice::Outcome FirstConventionChoice::validateSystem(const QList<ProfileGroupPtr>& groups,
                                                                     std::optional<int> selectedSystem) {
    using Kind = Outcome::Kind;
    if (!selectedSystem)
        return {};
    if (*selectedSystem == -1)
        return {Kind::KeepDefault, -1};
    if (*selectedSystem < 0 || *selectedSystem >= groups.size() || !groups.at(*selectedSystem))
        return {};
    const auto& profiles = groups.at(*selectedSystem)->profiles();
    if (profiles.size() >= 2)
        return {Kind::OpenLevels, -1};
    if (profiles.isEmpty())
        return {};
    const qint64 id = profiles.first()->ID();
    // A system holding only the free profile ends like "defineMyself" in the levels step.
    if (ConventionManager::isBidsFreeProfileWithProfile(id))
        return {Kind::DefineMyself, ConventionManager::getFreeProfileWithCardsMode(false)};
    return {Kind::Choose, id};
}

FirstConventionChoice::Outcome FirstConventionChoice::validateLevel(const ProfileGroupPtr& group,
                                                                    std::optional<int> selectedLevel) {
    using Kind = Outcome::Kind;
    if (!selectedLevel || !group || *selectedLevel < 0)
        return {};
    const auto& profiles = group->profiles();
    // "defineMyself" follows the profiles, so its row equals their count: row 4 after four
    // profiles, row 0 in an empty group.
    if (*selectedLevel == profiles.size())
        return {Kind::DefineMyself, ConventionManager::getFreeProfileWithCardsMode(false)};
    if (*selectedLevel > profiles.size())
        return {};
    return {Kind::Choose, profiles.at(*selectedLevel)->ID()};
}

bool FirstConventionChoice::finishWithProfile(ConventionManager& manager, std::optional<qint64> profile) {
    if (profile)
        manager.selectProfileWithProfile(*profile, false);
    // The save comes last so that it sends the profile just selected. The flag is cleared even if
    // there is then no player to save for.
    manager.setNeedsConventionSelection(false);
    return ConventionSettings::save();
}

} // namespace qv
