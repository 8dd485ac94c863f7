#pragma once

#include <QtGlobal>

namespace qv::local {

// What unfinished requests and socket messages hold together, within one bound. Each holder's
// first `share` bytes are kept for it in advance, for as many holders as there can be, so that
// holders that take much never leave an ordinary request without room: only what they hold beyond
// their share competes for the rest of the bound.
class HeldBytes {
public:
    HeldBytes(qsizetype bound, qsizetype share, int holders);

    // Moves a holder from `held` to `bytes`. Growing beyond the holder's share is refused when the
    // holders together would go over; then nothing changes and false is returned.
    bool take(qsizetype& held, qsizetype bytes);
    void release(qsizetype& held);
    void clear();

    qsizetype total() const { return m_total; }
    // What the holders may hold together beyond their shares.
    qsizetype pool() const { return m_pool; }

private:
    qsizetype beyond(qsizetype bytes) const { return bytes > m_share ? bytes - m_share : 0; }

    qsizetype m_share;
    qsizetype m_pool;
    qsizetype m_total = 0;
    qsizetype m_beyond = 0;
};

} // namespace qv::local
