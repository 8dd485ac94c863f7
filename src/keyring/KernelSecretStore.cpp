#include "keyring/KernelSecretStore.h"

#include <QCryptographicHash>

#include <linux/keyctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

namespace {

using Serial = qint32; // the kernel's key_serial_t

constexpr char kType[] = "user";
// Before the text, so that an empty value can be kept too: the kernel takes no empty payload.
constexpr char kTextMark = 't';
constexpr int kReadAttempts = 3;

// Each call answers a serial or payload size, or -1 with the kernel's error kept in error.
long call(long answer, int& error) {
    error = answer < 0 ? errno : 0;
    return answer;
}

long keyctl(int& error, int operation, unsigned long a, unsigned long b = 0, unsigned long c = 0) {
    return call(syscall(SYS_keyctl, operation, a, b, c, 0UL), error);
}

unsigned long arg(const char* text) {
    return reinterpret_cast<unsigned long>(text);
}

unsigned long arg(Serial serial) {
    return static_cast<unsigned long>(serial);
}

// The user's persistent keyring, linked into the process's own so that its keys are possessed and
// can be read; asking for it also starts its expiry again.
Serial persistentKeyring(int& error) {
    return Serial(keyctl(error, KEYCTL_GET_PERSISTENT, static_cast<unsigned long>(-1),
                         arg(Serial(KEY_SPEC_PROCESS_KEYRING))));
}

bool absent(int error) {
    return error == ENOKEY || error == EKEYEXPIRED || error == EKEYREVOKED;
}

Serial search(int& error, Serial keyring, const QString& description) {
    const QByteArray name = description.toUtf8();
    return Serial(keyctl(error, KEYCTL_SEARCH, arg(keyring), arg(kType), arg(name.constData())));
}

// The payload, read again into a buffer of its size when it did not fit.
std::optional<QByteArray> payload(int& error, Serial key) {
    QByteArray buffer(256, Qt::Uninitialized);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const long size = keyctl(error, KEYCTL_READ, arg(key), arg(buffer.data()),
                                 static_cast<unsigned long>(buffer.size()));
        if (size < 0)
            return std::nullopt;
        if (size <= buffer.size()) {
            buffer.truncate(size);
            return buffer;
        }
        buffer.resize(size);
    }
    error = EAGAIN;
    return std::nullopt;
}

} // namespace

KernelSecretStore::KernelSecretStore(const QString& service, const QString& profile, Warn warn)
    : m_warn(std::move(warn)) {
    const QByteArray hash = QCryptographicHash::hash(profile.toUtf8(), QCryptographicHash::Sha256);
    m_prefix = service + u':' + QString::fromLatin1(hash.toHex().left(16)) + u':';
}

QString KernelSecretStore::description(const QString& key) const {
    return m_prefix + key;
}

// The key names the account, never the secret.
void KernelSecretStore::failed(const char* what, const QString& key, int error) const {
    if (m_warn)
        m_warn(QStringLiteral("kernel keyring: %1 of %2 failed (%3)")
                   .arg(QLatin1String(what), key, qt_error_string(error)));
}

void KernelSecretStore::later(std::function<void()> fn) {
    QMetaObject::invokeMethod(&m_context, std::move(fn), Qt::QueuedConnection);
}

void KernelSecretStore::read(const QString& key, ReadCompletion completion) {
    int error = 0;
    std::optional<QByteArray> data;
    if (const Serial keyring = persistentKeyring(error); keyring >= 0)
        if (const Serial found = search(error, keyring, description(key)); found >= 0)
            data = payload(error, found);
    std::optional<QString> value;
    if (data && data->startsWith(kTextMark))
        value = QString::fromUtf8(data->constData() + 1, data->size() - 1);
    else if (data)
        failed("read", key, EBADMSG);
    else if (!absent(error))
        failed("read", key, error);
    later([completion, value] {
        if (completion)
            completion(value);
    });
}

void KernelSecretStore::write(const QString& key, const QString& value, Completion completion) {
    int error = 0;
    bool ok = false;
    if (const Serial keyring = persistentKeyring(error); keyring >= 0) {
        const QByteArray name = description(key).toUtf8();
        const QByteArray data = kTextMark + value.toUtf8();
        // A key of that name already there takes the new payload in place.
        ok = call(syscall(SYS_add_key, kType, name.constData(), data.constData(),
                          static_cast<size_t>(data.size()), keyring),
                  error) >= 0;
    }
    if (!ok)
        failed("write", key, error);
    later([completion, ok] {
        if (completion)
            completion(ok);
    });
}

void KernelSecretStore::remove(const QString& key, Completion completion) {
    int error = 0;
    bool ok = false;
    if (const Serial keyring = persistentKeyring(error); keyring >= 0) {
        if (const Serial found = search(error, keyring, description(key)); found >= 0)
            ok = keyctl(error, KEYCTL_UNLINK, arg(found), arg(keyring)) >= 0;
        else
            ok = absent(error);
    }
    if (!ok)
        failed("removal", key, error);
    later([completion, ok] {
        if (completion)
            completion(ok);
    });
}

} // namespace qv
