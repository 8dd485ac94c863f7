/*
 * Builds immutable shared errors and produces the text shown for them. A plain error takes its
 * text from its user info, while a QVError looks its code up in the error table.
 */
#include "server/Error.h"

#include "server/QVErrors.h"

namespace qv {

Error::Error(QString domain, qint64 code, QVariantMap userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_userInfo(std::move(userInfo)) {}

ErrorPtr Error::make(const QString& domain, qint64 code, const QVariantMap& userInfo) {
    return std::make_shared<const Error>(domain, code, userInfo);
}

ErrorPtr Error::make(const QString& domain, qint64 code, const QString& localizedDescription) {
    return make(domain, code, QVariantMap{{kLocalizedDescriptionKey, localizedDescription}});
}

QString Error::localizedDescription() const {
    const QVariant description = m_userInfo.value(kLocalizedDescriptionKey);
    // Only a missing entry leads to the generic text; an empty description is returned as it is.
    if (description.isValid())
        return description.toString();
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

ApiRequestPtr Error::request() const {
    // A missing entry yields an empty weak pointer, so lock() gives null just as for an ended
    // call.
    return m_userInfo.value(kRequestKey).value<ApiRequestWeakPtr>().lock();
}

// Needed beside the base factories, which would build a plain Error without the table lookup.
ErrorPtr QVError::make(const QString& domain, qint64 code, const QVariantMap& userInfo) {
    return std::make_shared<const QVError>(domain, code, userInfo);
}

QString QVError::localizedDescription() const {
    return QVErrors::stringForError(code());
}

} // namespace qv
