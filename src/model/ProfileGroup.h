/*
 * Pairs a heading with an ordered list of profiles: setProfiles replaces the whole list,
 * appendProfile adds at its end without looking for duplicates, and the references handed out by
 * the getters live only as long as the group.
 */
#pragma once

#include "model/ConventionProfile.h"

#include <QList>
#include <QString>

#include <memory>

namespace qv {

// Profiles listed under one heading in the profile selectors.
class ProfileGroup {
public:
    ProfileGroup() = default;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QList<ConventionProfilePtr>& profiles() const { return m_profiles; }
    void setProfiles(const QList<ConventionProfilePtr>& profiles) { m_profiles = profiles; }
    void appendProfile(const ConventionProfilePtr& profile) { m_profiles.append(profile); }

private:
    QString m_title;
    QList<ConventionProfilePtr> m_profiles;
};

using ProfileGroupPtr = std::shared_ptr<ProfileGroup>;

} // namespace qv
