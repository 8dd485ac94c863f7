#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// Readers reach the user defaults and the posted-event queue, which need an application object.
inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Not copied, so that the sanitizers see every read past the end of the input.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QJsonDocument json(const uint8_t* data, size_t size) {
    return QJsonDocument::fromJson(bytes(data, size));
}

} // namespace qv::fuzz
