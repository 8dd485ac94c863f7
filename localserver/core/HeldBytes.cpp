/*
 * Two running sums are kept, all held bytes and the part beyond shares, while each caller owns its
 * `held` counter.
 */
#include "core/HeldBytes.h"

#include <algorithm>

namespace qv::local {

HeldBytes::HeldBytes(qsizetype bound, qsizetype share, int holders)
    : m_share(share)
    , m_pool(std::max<qsizetype>(bound - share * holders, 0)) {}

bool HeldBytes::take(qsizetype& held, qsizetype bytes) {
    const qsizetype beyondNow = m_beyond - beyond(held) + beyond(bytes);
    // Only growth can be refused, so release may ignore the result.
    if (bytes > held && beyondNow > m_pool)
        return false;
    m_total += bytes - held;
    m_beyond = beyondNow;
    held = bytes;
    return true;
}

void HeldBytes::release(qsizetype& held) {
    take(held, 0);
}

void HeldBytes::clear() {
    m_total = 0;
    m_beyond = 0;
}

} // namespace qv::local
