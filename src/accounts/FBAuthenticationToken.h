#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qv {

class FBAuthenticationToken;
using FBAuthenticationTokenPtr = std::shared_ptr<FBAuthenticationToken>;

// One Facebook access token: its text, when it expires, and the permissions Facebook says it holds
// (absent until Facebook first answered). Replaced, never changed, except for its permissions.
class FBAuthenticationToken {
public:
    // No expiry when expiresIn is 0.
    FBAuthenticationToken(const std::optional<QString>& token, double expiresIn, const QDateTime& now);

    const std::optional<QString>& authenticationToken() const { return m_authenticationToken; }
    const std::optional<QDateTime>& expiry() const { return m_expiry; }
    const std::optional<QStringList>& permissions() const { return m_permissions; }
    void setPermissions(const std::optional<QStringList>& permissions) { m_permissions = permissions; }
    // An expiry equal to now still counts.
    bool isValidAt(const QDateTime& now) const { return !m_expiry || *m_expiry >= now; }

private:
    std::optional<QString> m_authenticationToken;
    std::optional<QDateTime> m_expiry;
    std::optional<QStringList> m_permissions;
};

} // namespace qv
