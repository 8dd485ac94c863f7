#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class Team;
using TeamPtr = std::shared_ptr<Team>;

// A team of the championship.
class Team {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamPtr fromDictionary(const QJsonObject& dictionary);

    const QString& ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }
    const QString& name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }

private:
    QString m_ID;
    QString m_name;
};

} // namespace qv
