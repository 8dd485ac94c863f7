#include "platform/UserDefaults.h"

#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

namespace qv {

namespace {

// Keeps back the save that the store asks of itself after a change. The store asks once until it
// is saved, so the request is remembered rather than repeated.
class SaveHold : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        requested = true;
        return true;
    }
    bool requested = false;
};

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() {
    m_settings = std::make_unique<QSettings>();
}

UserDefaults::~UserDefaults() {
    // The store saves what it still holds as it closes, before its temporary folder goes.
    m_settings.reset();
}

void UserDefaults::useTemporaryStore() {
    UserDefaults& d = standard();
    auto dir = std::make_unique<QTemporaryDir>();
    // The previous store saves what it still holds as it closes, while its folder still exists.
    d.openStore(dir->filePath(QStringLiteral("defaults.ini")));
    d.m_tempDir = std::move(dir);
    d.m_registered.clear();
}

void UserDefaults::openStore(const QString& path) {
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    if (m_settings->contains(key))
        return m_settings->value(key);
    return m_registered.value(key);
}

bool UserDefaults::hasValue(const QString& key) const {
    return m_settings->contains(key) || m_registered.contains(key);
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // Like the platform store: numbers read as their text, containers as nothing.
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toString();
    default:
        return std::nullopt;
    }
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString)
        return qint64(v.toString().toDouble());
    return v.toLongLong();
}

double UserDefaults::doubleForKey(const QString& key) const {
    return objectForKey(key).toDouble();
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    m_settings->remove(key);
}

void UserDefaults::holdSaves() {
    if (m_hold)
        return;
    m_hold = new SaveHold(m_settings.get());
    m_settings->installEventFilter(m_hold);
}

void UserDefaults::releaseSaves() {
    if (!m_hold)
        return;
    const bool requested = static_cast<SaveHold*>(m_hold.data())->requested;
    delete m_hold;
    if (requested)
        m_settings->sync();
}

QString UserDefaults::fileName() const {
    return m_settings->fileName();
}

bool UserDefaults::synchronize() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace qv
