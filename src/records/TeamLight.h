/*
 * Holds the short form of a team as independent text and number fields, with the captain given
 * only as a text. The factory overwrites the member defaults with what it reads; the setters
 * neither check nor link values.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// Needed by the alias, which the factory returns.
class TeamLight;
using TeamLightPtr = std::shared_ptr<TeamLight>;

// A team as the team search lists it, without its members.
class TeamLight {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamLightPtr fromDictionary(const QJsonObject& dictionary);

    // The text getters return references into this object, so copy a text that must outlive the
    // entry.
    const QString& ID() const { return m_ID; }
    void setID(QString v) { m_ID = std::move(v); }
    const QString& name() const { return m_name; }
    void setName(QString v) { m_name = std::move(v); }
    const QString& captainPseudo() const { return m_captainPseudo; }
    void setCaptainPseudo(QString v) { m_captainPseudo = std::move(v); }
    const QString& teamDescription() const { return m_teamDescription; }
    void setTeamDescription(QString v) { m_teamDescription = std::move(v); }
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(QString v) { m_countryCode = std::move(v); }
    // Empty when not given; unlike Team, this type has no hasDivision to test it.
    const QString& division() const { return m_division; }
    void setDivision(QString v) { m_division = std::move(v); }
    qint64 nbPlayers() const { return m_nbPlayers; }
    void setNbPlayers(qint64 v) { m_nbPlayers = v; }
    qint64 nbFriends() const { return m_nbFriends; }
    void setNbFriends(qint64 v) { m_nbFriends = v; }

private:
    QString m_ID;
    QString m_name;
    QString m_captainPseudo;
    QString m_teamDescription;
    QString m_countryCode;
    QString m_division;
    // Both counts start at 0, so one not given looks like a given 0.
    qint64 m_nbPlayers = 0;
    qint64 m_nbFriends = 0;
};

} // namespace qv
