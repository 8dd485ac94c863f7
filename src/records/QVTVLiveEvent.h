#pragma once

#include "records/QVTVContest.h"
#include "records/QVTVMatch.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVLiveEvent;
using QVTVLiveEventPtr = std::shared_ptr<QVTVLiveEvent>;

// One broadcast event with its contests and matches.
class QVTVLiveEvent {
public:
    QVTVLiveEvent() = default;
    static QVTVLiveEventPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& id() const { return m_id; }
    void setId(const std::optional<QString>& v) { m_id = v; }
    const QString& englishName() const { return m_englishName; }
    void setEnglishName(const QString& v) { m_englishName = v; }
    const QString& localLanguage() const { return m_localLanguage; }
    void setLocalLanguage(const QString& v) { m_localLanguage = v; }
    const QString& localName() const { return m_localName; }
    void setLocalName(const QString& v) { m_localName = v; }
    // No answer fills it.
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(const QString& v) { m_countryCode = v; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    void setStartDate(const std::optional<QDateTime>& v) { m_startDate = v; }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    void setEndDate(const std::optional<QDateTime>& v) { m_endDate = v; }
    const QList<QVTVContestPtr>& contests() const { return m_contests; }
    void setContests(const QList<QVTVContestPtr>& v) { m_contests = v; }
    const QList<QVTVMatchPtr>& matches() const { return m_matches; }
    void setMatches(const QList<QVTVMatchPtr>& v) { m_matches = v; }
    const std::optional<QDateTime>& slotStartDate() const { return m_slotStartDate; }
    void setSlotStartDate(const std::optional<QDateTime>& v) { m_slotStartDate = v; }
    const std::optional<QDateTime>& slotEndDate() const { return m_slotEndDate; }
    void setSlotEndDate(const std::optional<QDateTime>& v) { m_slotEndDate = v; }

    // The local name when the interface speaks the organiser's language (case aside), else the English
    // one; an empty chosen name stays empty.
    QString displayName() const;
    // Puts the match in place of the last stored one with the same id (two absent ids are equal);
    // a match without a stored twin is not added.
    void replaceMatch(const QVTVMatchPtr& match);

private:
    std::optional<QString> m_id;
    QString m_englishName;
    QString m_localLanguage;
    QString m_localName;
    QString m_countryCode;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    QList<QVTVContestPtr> m_contests;
    QList<QVTVMatchPtr> m_matches;
    std::optional<QDateTime> m_slotStartDate;
    std::optional<QDateTime> m_slotEndDate;
};

} // namespace qv
