#pragma once

#include <QDateTime>

#include <optional>

namespace qv {

// The one pending automatic search, read against the replaceable clock: each change of the text or
// of the search type cancels it and arms it again when the text may be searched.
class SearchDelay {
public:
    void changed(const QString& text);
    void cancel() { m_due.reset(); }
    bool isArmed() const { return m_due.has_value(); }
    // True once, when the wait is over; the delay is then spent.
    bool takeIfDue();

private:
    std::optional<QDateTime> m_due;
};

} // namespace qv
