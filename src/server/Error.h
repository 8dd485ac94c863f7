#pragma once

#include "server/ApiRequest.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace qv {

inline const QString kErrorDomainQuavindel = QStringLiteral("ErrorDomainQuavindel");
inline const QString kErrorDomainNetwork = QStringLiteral("ErrorDomainNetwork");
inline const QString kErrorDomainJSON = QStringLiteral("ErrorDomainJSON");
// Transport failures keep Qt's own code (QNetworkReply::NetworkError) under this domain.
inline const QString kErrorDomainTransport = QStringLiteral("QNetworkReplyErrorDomain");

// An error: domain, code and user info. Held as ErrorPtr; a null ErrorPtr is "no error".
class Error {
public:
    static inline const QString kLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
    static inline const QString kRequestKey = QStringLiteral("request");

    Error(QString domain, qint64 code, QVariantMap userInfo = {});
    virtual ~Error() = default;

    static ErrorPtr make(const QString& domain, qint64 code, const QVariantMap& userInfo = {});
    static ErrorPtr make(const QString& domain, qint64 code, const QString& localizedDescription);

    QString domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    // The user-info description, else a generic text naming domain and code.
    virtual QString localizedDescription() const;
    // The call that failed, while the error carries it and somebody still holds it: an error kept
    // after its call has ended must not keep the call and all its completion captured.
    ApiRequestPtr request() const;

private:
    QString m_domain;
    qint64 m_code;
    QVariantMap m_userInfo;
};

// An error whose description always follows the error table, whatever its user info holds.
class QVError : public Error {
public:
    using Error::Error;
    static ErrorPtr make(const QString& domain, qint64 code, const QVariantMap& userInfo = {});
    QString localizedDescription() const override;
};

} // namespace qv
