/*
 * Reads a broadcast event with its nested matches and contests, picks the name to show and swaps
 * in a replacement match.
 */
#include "records/QVTVLiveEvent.h"

#include "model/EnvInfo.h"
#include "records/LiveReading.h"

namespace qv {

QVTVLiveEventPtr QVTVLiveEvent::fromDictionary(const QJsonObject& dictionary) {
    auto event = std::make_shared<QVTVLiveEvent>();
    event->m_id = live::text(dictionary, "id");
    event->m_englishName = live::text(dictionary, "englishName").value_or(QString());
    event->m_localLanguage = live::text(dictionary, "localLanguage").value_or(QString());
    event->m_localName = live::text(dictionary, "localName").value_or(QString());
    event->m_startDate = live::date(dictionary, "startDate");
    event->m_endDate = live::date(dictionary, "endDate");
    event->m_slotStartDate = live::date(dictionary, "slotStartDate");
    event->m_slotEndDate = live::date(dictionary, "slotEndDate");
    event->m_matches = live::records<QVTVMatch>(dictionary, "matches");
    event->m_contests = live::records<QVTVContest>(dictionary, "contests");
    return event;
}

QString QVTVLiveEvent::displayName() const {
    // Both sides are upper-cased, so a stored fr equals a current FR. A missing local language
    // reads as empty and leads to the English name, unless the current language is empty too.
    const QString language = EnvInfo::getCurrentLanguage().toUpper();
    return language == m_localLanguage.toUpper() ? m_localName : m_englishName;
}

void QVTVLiveEvent::replaceMatch(const QVTVMatchPtr& match) {
    if (!match || m_matches.isEmpty())
        return;
    // The loop does not stop at the first hit: with ids A, B, A and a new A, last ends at 2 and
    // the first A stays.
    qsizetype last = -1;
    for (qsizetype i = 0; i < m_matches.size(); ++i)
        if (m_matches.at(i) && m_matches.at(i)->id() == match->id())
            last = i;
    // The non-const index detaches a shared list, so copies taken earlier keep the old match.
    if (last >= 0)
        m_matches[last] = match;
}

} // namespace qv
