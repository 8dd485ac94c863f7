#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qv::local {

// The chat's pictures: with a folder, one file each (the data file keeps only who uploaded what),
// else in memory. Every account has a quota; a picture that a message or room has used goes with
// the last one that uses it.
class LocalPictureStore {
public:
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    static constexpr qint64 kQuota = 32 * 1024 * 1024;
    // Scaled copies kept per picture; further widths are scaled at each request.
    static constexpr int kMaxScaledWidths = 4;
    // An upload no message or room has used within this time goes, and leaves its owner's quota.
    static constexpr qint64 kUnsentMs = 3600 * 1000;

    // The folder of the files (made readable by the user alone when the first picture comes);
    // empty keeps them in memory.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }

    enum class Added { ok, tooLarge, overQuota, failed };
    // ownerID 0: the server's own picture, outside every quota.
    Added add(const QString& id, const QByteArray& bytes, qint64 ownerID);
    bool contains(const QString& id) const { return m_entries.contains(id); }
    QByteArray bytes(const QString& id) const;
    qint64 usedBy(qint64 ownerID) const;
    qsizetype count() const { return m_entries.size(); }

    std::optional<QByteArray> scaled(const QString& id, int width) const;
    void keepScaled(const QString& id, int width, const QByteArray& bytes);

    // Marks the referenced pictures as used and drops the used ones nothing references any more,
    // and the uploads never used in time.
    void sweep(const QSet<QString>& referenced);

    QJsonObject toJson() const;
    // Rises with every change of what toJson() gives.
    quint64 revision() const { return m_revision; }
    // Also reads the pictures that older data files kept inline, and moves them to files.
    void fromJson(const QJsonObject& object);

private:
    struct Entry {
        qint64 ownerID = 0;
        qint64 size = 0;
        bool used = false;
        qint64 addedAt = 0;            // ms since the epoch
        QByteArray bytes;              // without a folder
        QHash<int, QByteArray> scaled; // without a folder
        QList<int> widths;
    };
    QString fileOf(const QString& id, int width = 0) const;
    bool write(const QString& path, const QByteArray& bytes) const;
    void drop(const QString& id);
    bool unsentTooLong(const Entry& entry) const;

    QString m_folder;
    QHash<QString, Entry> m_entries;
    quint64 m_revision = 0;
};

} // namespace qv::local
