#pragma once

#include "model/ConventionGroup.h"
#include "model/ConventionProfile.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Conventions;
using ConventionsPtr = std::shared_ptr<Conventions>;

// One conventions catalogue (bidding or card play), read-only once loaded.
class Conventions {
public:
    Conventions(QString title, QList<ConventionProfilePtr> profiles, QList<ConventionGroupPtr> groups)
        : m_title(std::move(title))
        , m_profiles(std::move(profiles))
        , m_groups(std::move(groups)) {}

    // Loads ":/conventions/<name>.json". A missing resource gives null silently; a file that is not
    // UTF-8 or does not decode prints "error: <description>" and gives null.
    static ConventionsPtr fromResource(const QString& name, bool cardsMode);
    static ConventionsPtr fromFile(const QString& path, bool cardsMode);
    // Decodes text in which the suit and no-trump tokens are already replaced; no reordering.
    static ConventionsPtr fromJson(const QByteArray& json, QString* error = nullptr);
    // "#S" "#H" "#C" "#D" become suit symbols and "#N" the no-trump sign of the interface language.
    static QString replaceTokens(QString text);

    const QString& title() const { return m_title; }
    const QList<ConventionProfilePtr>& profiles() const { return m_profiles; }
    void setProfiles(const QList<ConventionProfilePtr>& profiles) { m_profiles = profiles; }
    const QList<ConventionGroupPtr>& groups() const { return m_groups; }

    ConventionProfilePtr getProfileWithID(qint64 id) const;
    std::optional<qint64> getPositionOfConventionWithID(qint64 id) const;
    ConventionPtr getConventionWithID(qint64 id) const;
    ConventionPtr getConventionWithGroupIndex(qint64 groupIndex, qint64 conventionIndex) const;
    void moveFreeProfileToEndWithCardsMode(bool cardsMode);

    QJsonObject toJson() const;

private:
    QString m_title;
    QList<ConventionProfilePtr> m_profiles;
    QList<ConventionGroupPtr> m_groups;
};

} // namespace qv
