/*
 * Turns a lifetime in seconds into a fixed expiry: 3600 becomes the given time plus 3600000
 * milliseconds.
 */
#include "accounts/FBAuthenticationToken.h"

namespace qv {

FBAuthenticationToken::FBAuthenticationToken(const std::optional<QString>& token, double expiresIn,
                                             const QDateTime& now)
    : m_authenticationToken(token) {
    if (expiresIn != 0)
        m_expiry = now.addMSecs(qint64(expiresIn * 1000.0));
}

} // namespace qv
