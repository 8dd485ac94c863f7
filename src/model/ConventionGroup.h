/*
 * Holds a title and an ordered list of shared conventions, both fixed at construction and readable
 * only through const references; copying the group shares the conventions instead of duplicating
 * them.
 */
#pragma once

#include "model/Convention.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace qv {

class ConventionGroup {
public:
    ConventionGroup(QString title, QList<ConventionPtr> conventions)
        : m_title(std::move(title))
        , m_conventions(std::move(conventions)) {}

    const QString& title() const { return m_title; }
    const QList<ConventionPtr>& conventions() const { return m_conventions; }

    QJsonObject toJson() const;

private:
    QString m_title;
    QList<ConventionPtr> m_conventions;
};

using ConventionGroupPtr = std::shared_ptr<ConventionGroup>;

} // namespace qv
