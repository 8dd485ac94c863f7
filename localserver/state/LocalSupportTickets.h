#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace qv::local {

class LocalServerState;

// The support service's tickets, one per address (compared in lower case): the messages written to
// it, their text included, and the files sent for them. The state's data keeps the tickets; with a
// data file each file lives beside it in "<data file>-support/", else in memory.
// An address passes from player to player, so each message belongs to a player: the one who wrote
// it, or the one a support team's answer answers. A player reads only his own. Messages kept before
// writers were noted go, once, to the player who holds the address when they are first read (most
// likely the one who wrote them); with nobody holding it they belong to nobody and stay, read by no
// player. The bounds hold per player within a ticket, so that one player's messages and files never
// push out or block another's.
class LocalSupportTickets {
public:
    // Characters of a message, and a player's messages on a ticket: further ones are refused.
    static constexpr qsizetype kMaxText = 5000;
    static constexpr qsizetype kMaxMessages = 100;
    // A larger file is refused; a player keeps his latest files on a ticket within both bounds.
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    static constexpr qsizetype kMaxFiles = 20;
    static constexpr qint64 kMaxTicketBytes = 40 * 1024 * 1024;
    // Tickets one player writes to: each address he takes opens another, and they stay.
    static constexpr qsizetype kMaxTicketsPerPlayer = 5;

    struct Message {
        qint64 id = 0;
        qint64 date = 0; // seconds since 1970
        QString text;
        qint64 writer = 0;  // the player who wrote it; 0 for the support team's
        qint64 answers = 0; // the player a support team's message answers
        // 0 for a message of nobody's.
        qint64 owner() const { return writer != 0 ? writer : answers; }
    };
    struct Attachment {
        QString messageID;
        QString email;
        QString fileName;
        QByteArray bytes;
    };

    explicit LocalSupportTickets(LocalServerState& state);

    enum class Added { ok, tooLong, full, tooManyTickets };
    // A player's message.
    Added addMessage(const QString& email, qint64 id, qint64 date, const QString& text, qint64 writer);
    // The support team's: it answers the ticket's latest writer, else `holder`, the address's player
    // (0: none, and then nobody reads it).
    Added addAnswer(const QString& email, qint64 id, qint64 date, const QString& text, qint64 holder);
    // Every message of the ticket, whoever's.
    QList<Message> messages(const QString& email) const { return m_tickets.value(email.toLower()); }
    // What the player wrote there and the answers to it.
    QList<Message> messagesOf(const QString& email, qint64 player) const;
    // The player's messages on every ticket, oldest first, with their tickets' addresses: a
    // player who changed his address still has what he wrote from the one before.
    QList<std::pair<QString, Message>> messagesOf(qint64 player) const;
    bool hasMessage(const QString& email, qint64 id, qint64 player) const;
    qint64 nextMessageID() const { return m_nextMessageID; }

    // Kept with the ticket of its address, whose oldest files of that message's player go beyond
    // the bounds.
    enum class Attached { ok, tooLarge, failed };
    Attached attach(const Attachment& attachment);
    // Every file kept, oldest first.
    QList<Attachment> attachments() const;
    // The names of the files kept for that message of the address's ticket, oldest first.
    QStringList fileNames(const QString& email, qint64 messageID) const;

    // Reads the state's data again (at the start and when it opens a data file); messages kept before
    // writers were noted go to `holderOf` their address.
    void load(const std::function<qint64(const QString& address)>& holderOf);

private:
    struct Kept {
        Attachment attachment; // without its bytes once they are in a file
        qint64 number = 0;     // names its file
        qint64 size = 0;
    };
    QString folder() const;
    QString fileOf(qint64 number) const;
    bool write(const QString& path, const QByteArray& bytes) const;
    Added add(const QString& address, const Message& message);
    qint64 ownerOf(const QString& address, const QString& messageID) const;
    void dropOldest(const QString& address, qint64 owner);
    void save();

    LocalServerState& m_state;
    QHash<QString, QList<Message>> m_tickets; // lower-case address → messages
    QList<Kept> m_files;                      // oldest first
    qint64 m_nextMessageID = 1;
    qint64 m_nextFile = 1;
};

} // namespace qv::local
