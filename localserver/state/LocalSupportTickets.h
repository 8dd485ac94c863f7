#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::local {

class LocalServerState;

// The support service's tickets, one per address (compared in lower case): the messages written to
// it, their text included, and the files sent for them. The state's data keeps the tickets; with a
// data file each file lives beside it in "<data file>-support/", else in memory. The bounds hold
// per ticket, so that one player's files never push out another's.
class LocalSupportTickets {
public:
    // Characters of a message, and messages of a ticket: further ones are refused.
    static constexpr qsizetype kMaxText = 5000;
    static constexpr qsizetype kMaxMessages = 100;
    // A larger file is refused; a ticket keeps its latest files within both bounds.
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    static constexpr qsizetype kMaxFiles = 20;
    static constexpr qint64 kMaxTicketBytes = 40 * 1024 * 1024;
    // Tickets one player writes to: each address he takes opens another, and they stay.
    static constexpr qsizetype kMaxTicketsPerPlayer = 5;

    struct Message {
        qint64 id = 0;
        qint64 date = 0; // seconds since 1970
        QString text;
        qint64 writer = 0; // the player who wrote it; 0 for the support team's
    };
    struct Attachment {
        QString messageID;
        QString email;
        QString fileName;
        QByteArray bytes;
    };

    explicit LocalSupportTickets(LocalServerState& state);

    enum class Added { ok, tooLong, full, tooManyTickets };
    Added addMessage(const QString& email, qint64 id, qint64 date, const QString& text, qint64 writer = 0);
    QList<Message> messages(const QString& email) const { return m_tickets.value(email.toLower()); }
    bool hasMessage(const QString& email, qint64 id) const;
    qint64 nextMessageID() const { return m_nextMessageID; }

    // Kept with the ticket of its address, whose oldest files go beyond the ticket's bounds.
    enum class Attached { ok, tooLarge, failed };
    Attached attach(const Attachment& attachment);
    // Every file kept, oldest first.
    QList<Attachment> attachments() const;
    // The names of the files kept for that message of the address's ticket, oldest first.
    QStringList fileNames(const QString& email, qint64 messageID) const;

    // Reads the state's data again (at the start and when it opens a data file).
    void load();

private:
    struct Kept {
        Attachment attachment; // without its bytes once they are in a file
        qint64 number = 0;     // names its file
        qint64 size = 0;
    };
    QString folder() const;
    QString fileOf(qint64 number) const;
    bool write(const QString& path, const QByteArray& bytes) const;
    void dropOldest(const QString& email);
    void save();

    LocalServerState& m_state;
    QHash<QString, QList<Message>> m_tickets; // lower-case address → messages
    QList<Kept> m_files;                      // oldest first
    qint64 m_nextMessageID = 1;
    qint64 m_nextFile = 1;
};

} // namespace qv::local
