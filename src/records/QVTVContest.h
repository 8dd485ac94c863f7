#pragma once

#include "records/QVTVStatus.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVContest;
using QVTVContestPtr = std::shared_ptr<QVTVContest>;

// One contest of a live event.
class QVTVContest {
public:
    // The placeholder a match without a contest object gets: "id", "name", pairs, "category".
    QVTVContest();

    // Starts from the empty fields (no texts, teams), not from the placeholder.
    static QVTVContestPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& id() const { return m_id; }
    void setId(const std::optional<QString>& v) { m_id = v; }
    const std::optional<QString>& name() const { return m_name; }
    void setName(const std::optional<QString>& v) { m_name = v; }
    QVTVLiveEventType type() const { return m_type; }
    void setType(QVTVLiveEventType v) { m_type = v; }
    const std::optional<QString>& category() const { return m_category; }
    void setCategory(const std::optional<QString>& v) { m_category = v; }
    bool rankingAvailable() const { return m_rankingAvailable; }
    void setRankingAvailable(bool v) { m_rankingAvailable = v; }

private:
    std::optional<QString> m_id;
    std::optional<QString> m_name;
    QVTVLiveEventType m_type = QVTVLiveEventType::teams;
    std::optional<QString> m_category;
    bool m_rankingAvailable = false;
};

} // namespace qv
