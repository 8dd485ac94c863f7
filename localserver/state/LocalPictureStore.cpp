/*
 * Keeps pictures with their owner, size and age, and holds the bytes in memory until a folder is
 * set, then in files. Adding a picture first clears the owner's expired unsent ones and then
 * checks the quota. Scaled copies belong to their picture and go with it in drop. The sweep marks
 * pictures as used once something refers to them and drops them when nothing does any more. The
 * JSON form holds the bytes only when there is no folder, so the folder has to be set before
 * loading entries whose pictures are in files.
 */
#include "state/LocalPictureStore.h"

#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

#include <utility>

namespace qv::local {

void LocalPictureStore::setFolder(const QString& folder) {
    m_folder = folder;
    ++m_revision;
    if (m_folder.isEmpty())
        return;
    // What was kept in memory until now goes to files.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // The memory copy is given up only once the file is written.
        if (!it->bytes.isEmpty() && write(fileOf(it.key()), it->bytes))
            it->bytes.clear();
        // The widths are taken out and put back one by one as their files are written, so a copy
        // that could not be written is no longer listed and scaled answers none for it.
        const QList<int> widths = std::exchange(it->widths, {});
        for (int width : widths)
            if (write(fileOf(it.key(), width), it->scaled.value(width)))
                it->widths.append(width);
        it->scaled.clear();
    }
}

// The same id always leads to the same name, so no path needs storing. Width 0 means the picture
// itself; a width of 320 ends the name in ".w320.jpg".
QString LocalPictureStore::fileOf(const QString& id, int width) const {
    // IDs come from uploads and old data files: the name never carries one.
    const QByteArray name =
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(40);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name) +
           (width > 0 ? QStringLiteral(".w%1.jpg").arg(width) : QStringLiteral(".jpg"));
}

bool LocalPictureStore::write(const QString& path, const QByteArray& bytes) const {
    if (!QDir().mkpath(m_folder))
        return false;
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    // Also returns false if the write before it failed, which is why that result is not checked
    // there.
    return file.commit();
}

LocalPictureStore::Added LocalPictureStore::add(const QString& id, const QByteArray& bytes, qint64 ownerID) {
    if (bytes.size() > kMaxBytes)
        return Added::tooLarge;
    if (ownerID != 0) {
        // The ids are collected first because drop erases from the map being walked.
        QStringList unsent;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (it->ownerID == ownerID && unsentTooLong(*it))
                unsent.append(it.key());
        for (const QString& old : std::as_const(unsent))
            drop(old);
    }
    // Checked after the expired pictures are gone, so the room they took can be used. Owner 0 has
    // no quota.
    if (ownerID != 0 && usedBy(ownerID) + bytes.size() > kQuota)
        return Added::overQuota;
    // Waits until the size and quota checks have passed. The scaled copies of the old picture go
    // too, so none is shown for the new bytes.
    drop(id);
    Entry entry;
    entry.ownerID = ownerID;
    entry.size = bytes.size();
    entry.addedAt = Clock::now().toMSecsSinceEpoch();
    if (m_folder.isEmpty())
        entry.bytes = bytes;
    else if (!write(fileOf(id), bytes))
        return Added::failed;
    // Reached only when the bytes are kept, so with a folder each new entry has its file.
    m_entries.insert(id, entry);
    ++m_revision;
    return Added::ok;
}

// An unknown id and a file that cannot be opened both give empty bytes.
QByteArray LocalPictureStore::bytes(const QString& id) const {
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd())
        return {};
    if (m_folder.isEmpty())
        return it->bytes;
    QFile file(fileOf(id));
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxBytes) : QByteArray();
}

// Adds up the original sizes; scaled copies do not count towards the quota.
qint64 LocalPictureStore::usedBy(qint64 ownerID) const {
    qint64 total = 0;
    for (const Entry& e : m_entries)
        if (e.ownerID == ownerID)
            total += e.size;
    return total;
}

std::optional<QByteArray> LocalPictureStore::scaled(const QString& id, int width) const {
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd() || !it->widths.contains(width))
        return std::nullopt;
    if (m_folder.isEmpty())
        return it->scaled.value(width);
    QFile file(fileOf(id, width));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(kMaxBytes);
}

// The first copy of a width stays, and beyond the limit of widths new ones are ignored. The width
// is listed only after its bytes are kept, since scaled relies on that list.
void LocalPictureStore::keepScaled(const QString& id, int width, const QByteArray& bytes) {
    const auto it = m_entries.find(id);
    if (it == m_entries.end() || it->widths.contains(width) || it->widths.size() >= kMaxScaledWidths)
        return;
    if (m_folder.isEmpty())
        it->scaled.insert(width, bytes);
    else if (!write(fileOf(id, width), bytes))
        return;
    it->widths.append(width);
    ++m_revision;
}

void LocalPictureStore::drop(const QString& id) {
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd())
        return;
    // The files go before the entry, because the entry's widths tell which scaled files there are.
    if (!m_folder.isEmpty()) {
        QFile::remove(fileOf(id));
        for (int width : it->widths)
            QFile::remove(fileOf(id, width));
    }
    m_entries.erase(it);
    ++m_revision;
}

// Applies only to owned pictures that nothing has referred to yet; used ones are judged by their
// references, not their age.
bool LocalPictureStore::unsentTooLong(const Entry& entry) const {
    return !entry.used && entry.ownerID != 0 && Clock::now().toMSecsSinceEpoch() - entry.addedAt > kUnsentMs;
}

// A picture that was used goes as soon as nothing refers to it, while one never used is given time
// to be sent first.
void LocalPictureStore::sweep(const QSet<QString>& referenced) {
    QStringList gone;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (referenced.contains(it.key()) && !it->used) {
            it->used = true;
            ++m_revision;
        } else if (referenced.contains(it.key()))
            continue;
        else if (it->used || unsentTooLong(*it))
            gone.append(it.key());
    }
    for (const QString& id : std::as_const(gone))
        drop(id);
}

QJsonObject LocalPictureStore::toJson() const {
    QJsonObject out;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        QJsonObject entry{{"owner", it->ownerID}, {"size", it->size}, {"used", it->used}};
        // The time matters only for the unsent limit, so a used picture is saved without it.
        if (!it->used)
            entry.insert(QStringLiteral("added"), it->addedAt);
        // Scaled copies held in memory are not saved, so their widths are left out too.
        if (!it->widths.isEmpty() && !m_folder.isEmpty()) {
            QJsonArray widths;
            for (int width : it->widths)
                widths.append(width);
            entry.insert(QStringLiteral("widths"), widths);
        }
        // Without a folder the data file is the only place the picture lives.
        if (m_folder.isEmpty())
            entry.insert(QStringLiteral("bytes"), QString::fromLatin1(it->bytes.toBase64()));
        out.insert(it.key(), entry);
    }
    return out;
}

void LocalPictureStore::fromJson(const QJsonObject& object) {
    m_entries.clear();
    ++m_revision;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString()) {
            // An older data file: the picture itself, by ID. It counts as used, so that it goes
            // unless a message still shows it.
            const QByteArray bytes = QByteArray::fromBase64(it.value().toString().toLatin1());
            // Owner 0 passes the quota check, and the mark is set afterwards because add starts
            // each entry as unused. A picture that add refuses is left out.
            if (add(it.key(), bytes, 0) == Added::ok)
                m_entries[it.key()].used = true;
            continue;
        }
        const QJsonObject o = it.value().toObject();
        Entry entry;
        entry.ownerID = o.value(QLatin1String("owner")).toInteger();
        entry.size = o.value(QLatin1String("size")).toInteger();
        entry.used = o.value(QLatin1String("used")).toBool();
        entry.addedAt = o.value(QLatin1String("added")).toInteger();
        if (m_folder.isEmpty()) {
            entry.bytes = QByteArray::fromBase64(o.value(QLatin1String("bytes")).toString().toLatin1());
            // Taken from the decoded bytes rather than the saved number, so the quota counts what
            // is really held.
            entry.size = entry.bytes.size();
        } else if (!QFile::exists(fileOf(it.key()))) {
            // An entry whose file is gone is not loaded, so it takes up none of the owner's quota.
            continue;
        } else {
            for (const QJsonValue& width : o.value(QLatin1String("widths")).toArray())
                if (entry.widths.size() < kMaxScaledWidths && width.toInt() > 0)
                    entry.widths.append(width.toInt());
        }
        m_entries.insert(it.key(), entry);
    }
}

} // namespace qv::local
