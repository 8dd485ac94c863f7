#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The error table: server exception types to codes, codes to user texts.
class QVErrors {
public:
    static constexpr qint64 kConnectionError = 10000;
    static constexpr qint64 kUnknownError = 10001;
    static constexpr qint64 kTimeout = 10003;
    static constexpr qint64 kServerNotResponding = 10007;
    static constexpr qint64 kInternalServerError = 10100; // also a change the server could not keep
    static constexpr qint64 kParserError = 10178;         // answer JSON is not an object
    static constexpr qint64 kInvalidException = 10181;    // neither data nor a readable exception
    static constexpr qint64 kNotJSON = 10182;             // answer bytes are not JSON

    // A type the table lacks, and no type at all, give 10001.
    static qint64 errorForErrorString(const std::optional<QString>& type);
    // Never empty; a code without a row gives the text of "Connection error".
    static QString stringForError(qint64 code);
    // Every exception type the table knows.
    static QStringList exceptionTypes();
};

} // namespace qv
