/*
 * Keeps the support tickets in memory and mirrors them to the state's "support" store and, for
 * attached files, to a folder beside the data file. Messages enter through addMessage or
 * addAnswer, which check their bounds and settle whom the message belongs to before add appends
 * it; files enter through attach, which then trims the owner's older ones. Both paths end in save,
 * which rebuilds the whole stored object from m_tickets and m_files. load does the reverse and has
 * to run again after the state opens a data file, since folder() follows the state's current path.
 * Tickets are keyed by lower-case address, so the private helpers expect an address already
 * lowered.
 */
#include "state/LocalSupportTickets.h"

#include "state/LocalServerState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace qv::local {

namespace {
const QString kSupportStore = QStringLiteral("support");
// Also the pattern load uses to find leftovers. With another suffix, files already on disk would
// no longer be found and their entries would be dropped at the next load.
const QString kFileSuffix = QStringLiteral(".bin");
} // namespace

LocalSupportTickets::LocalSupportTickets(LocalServerState& state)
    : m_state(state) {}

// Empty without a data file, which the other methods take as the sign to keep bytes in memory. For
// a data path "/d/state.db" it gives "/d/state.db-support".
QString LocalSupportTickets::folder() const {
    const QString path = m_state.dataPath();
    return path.isEmpty() ? QString() : path + QStringLiteral("-support");
}

// Means something only while folder() is not empty: otherwise number 7 would give "/7.bin", at the
// root of the file system. That is why attach, dropOldest and save test folder() first.
QString LocalSupportTickets::fileOf(qint64 number) const {
    // Named by the server's own count: nothing a client sends becomes a file name.
    return folder() + QLatin1Char('/') + QString::number(number) + kFileSuffix;
}

bool LocalSupportTickets::write(const QString& path, const QByteArray& bytes) const {
    if (!QDir().mkpath(folder()))
        return false;
    // Owner only, as the files are players' private material; the execute bit is what lets the
    // owner enter the folder.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half-written file under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    // Also covers the unchecked write above: commit returns false when an earlier write failed.
    return file.commit();
}

LocalSupportTickets::Added LocalSupportTickets::addMessage(const QString& email, qint64 id, qint64 date,
                                                           const QString& text, qint64 writer) {
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two.
    if (text.size() > kMaxText)
        return Added::tooLong;
    const QString address = email.toLower();
    const auto writtenBy = [writer](const QList<Message>& ticket) {
        return std::any_of(ticket.begin(), ticket.end(),
                           [writer](const Message& m) { return m.writer == writer; });
    };
    // The limit applies only to a ticket the player has not written to yet. With five tickets he
    // can go on writing to those five, while a sixth address gives tooManyTickets.
    if (writer != 0 && !writtenBy(m_tickets.value(address)) &&
        std::count_if(m_tickets.cbegin(), m_tickets.cend(), writtenBy) >= kMaxTicketsPerPlayer)
        return Added::tooManyTickets;
    return add(address, {id, date, text, writer, 0});
}

LocalSupportTickets::Added LocalSupportTickets::addAnswer(const QString& email, qint64 id, qint64 date,
                                                          const QString& text, qint64 holder) {
    if (text.size() > kMaxText)
        return Added::tooLong;
    const QString address = email.toLower();
    const QList<Message> ticket = m_tickets.value(address);
    // Searches from the newest message back, skipping the support team's. After messages by
    // players 7 and 9 and then an answer, a further answer still goes to 9.
    const auto latest =
        std::find_if(ticket.crbegin(), ticket.crend(), [](const Message& m) { return m.writer != 0; });
    return add(address, {id, date, text, 0, latest != ticket.crend() ? latest->writer : holder});
}

LocalSupportTickets::Added LocalSupportTickets::add(const QString& address, const Message& message) {
    QList<Message>& messages = m_tickets[address];
    const qint64 owner = message.owner();
    // Answers count towards the bound of the player they answer: 60 messages of his and 40 answers
    // fill it, and the next of either kind is refused.
    if (std::count_if(messages.cbegin(), messages.cend(),
                      [owner](const Message& m) { return m.owner() == owner; }) >= kMaxMessages)
        return Added::full;
    messages.append(message);
    // Keeps the next id above every id added, whatever order they come in: with 5 next, adding id
    // 9 makes it 10, while adding id 3 leaves it at 5.
    m_nextMessageID = std::max(m_nextMessageID, message.id + 1);
    save();
    return Added::ok;
}

QList<LocalSupportTickets::Message> LocalSupportTickets::messagesOf(const QString& email,
                                                                    qint64 player) const {
    QList<Message> out;
    // Owner 0 marks messages of nobody's, so asking for player 0 must not hand them out.
    if (player == 0)
        return out;
    for (const Message& m : m_tickets.value(email.toLower()))
        if (m.owner() == player)
            out.append(m);
    return out;
}

QList<std::pair<QString, LocalSupportTickets::Message>> LocalSupportTickets::messagesOf(qint64 player) const {
    QList<std::pair<QString, Message>> out;
    if (player == 0)
        return out;
    for (auto ticket = m_tickets.cbegin(); ticket != m_tickets.cend(); ++ticket)
        for (const Message& m : ticket.value())
            if (m.owner() == player)
                out.append({ticket.key(), m});
    // The hash gives its tickets in no particular order, so the messages are sorted by date, then
    // by id for those of the same second.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second.date, a.second.id) < std::pair(b.second.date, b.second.id);
    });
    return out;
}

// Looks only among the player's own messages, so another player's id gives the same false as an
// unknown one.
bool LocalSupportTickets::hasMessage(const QString& email, qint64 id, qint64 player) const {
    const QList<Message> messages = messagesOf(email, player);
    return std::any_of(messages.begin(), messages.end(), [id](const Message& m) { return m.id == id; });
}

// The id is compared as decimal text, the form an attachment carries. An id that matches no
// message gives 0, the same as a message of nobody's.
qint64 LocalSupportTickets::ownerOf(const QString& address, const QString& messageID) const {
    for (const Message& m : m_tickets.value(address))
        if (QString::number(m.id) == messageID)
            return m.owner();
    return 0;
}

LocalSupportTickets::Attached LocalSupportTickets::attach(const Attachment& attachment) {
    if (attachment.bytes.size() > kMaxFileBytes)
        return Attached::tooLarge;
    // The number is used up even if the write below fails, so a later file never gets the same
    // one. The size is noted now because the bytes are cleared once they are on disk.
    Kept kept{attachment, m_nextFile++, attachment.bytes.size()};
    if (!folder().isEmpty()) {
        if (!write(fileOf(kept.number), attachment.bytes))
            return Attached::failed;
        kept.attachment.bytes.clear();
    }
    // Appended before trimming, so that the new file counts towards the bounds and, being last, is
    // the last to go.
    m_files.append(kept);
    const QString address = attachment.email.toLower();
    dropOldest(address, ownerOf(address, attachment.messageID));
    save();
    return Attached::ok;
}

void LocalSupportTickets::dropOldest(const QString& address, qint64 owner) {
    const auto counted = [&](const Kept& k) {
        return k.attachment.email.toLower() == address && ownerOf(address, k.attachment.messageID) == owner;
    };
    qsizetype count = 0;
    qint64 bytes = 0;
    for (const Kept& k : std::as_const(m_files))
        if (counted(k)) {
            ++count;
            bytes += k.size;
        }
    // Removes from the front until both bounds hold. Five files of 10 MiB make 50 MiB, so the
    // oldest goes and the remaining 40 MiB, exactly the bound, stay. After a removal the index
    // stands still, because the next file has moved into its place.
    for (qsizetype i = 0; i < m_files.size() && (count > kMaxFiles || bytes > kMaxTicketBytes);) {
        if (!counted(m_files.at(i))) {
            ++i;
            continue;
        }
        --count;
        bytes -= m_files.at(i).size;
        if (!folder().isEmpty())
            QFile::remove(fileOf(m_files.at(i).number));
        m_files.removeAt(i);
    }
}

QList<LocalSupportTickets::Attachment> LocalSupportTickets::attachments() const {
    QList<Attachment> out;
    for (const Kept& k : m_files) {
        Attachment a = k.attachment;
        // Empty bytes with a size above zero mean the content is on disk; a file that was empty
        // from the start needs no reading. If the file cannot be opened, the attachment is still
        // listed, without bytes.
        if (a.bytes.isEmpty() && k.size > 0) {
            QFile file(fileOf(k.number));
            if (file.open(QIODevice::ReadOnly))
                a.bytes = file.read(kMaxFileBytes);
        }
        out.append(a);
    }
    return out;
}

QStringList LocalSupportTickets::fileNames(const QString& email, qint64 messageID) const {
    const QString address = email.toLower();
    const QString id = QString::number(messageID);
    QStringList out;
    for (const Kept& k : m_files)
        if (k.attachment.messageID == id && k.attachment.email.toLower() == address)
            out.append(k.attachment.fileName);
    return out;
}

void LocalSupportTickets::load(const std::function<qint64(const QString& address)>& holderOf) {
    const QJsonObject kept = m_state.stored(kSupportStore);
    m_tickets.clear();
    m_files.clear();
    // Set from the first version that noted each message's player: before it, none had one.
    const bool ownersNoted = kept.value(QLatin1String("owners")).toBool();
    const QJsonObject tickets = kept.value(QLatin1String("tickets")).toObject();
    for (auto it = tickets.begin(); it != tickets.end(); ++it)
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject m = v.toObject();
            Message message{
                m.value(QLatin1String("id")).toInteger(), m.value(QLatin1String("date")).toInteger(),
                m.value(QLatin1String("text")).toString(), m.value(QLatin1String("writer")).toInteger(),
                m.value(QLatin1String("answers")).toInteger()};
            // Runs only for data without the "owners" mark. save sets that mark, so messages left
            // without an owner are not offered to a later holder of the address.
            if (!ownersNoted && message.owner() == 0)
                message.answers = holderOf(it.key());
            m_tickets[it.key()].append(message);
        }
    // Never goes back below the count already reached in this run, even when the data read holds a
    // lower one.
    m_nextMessageID = std::max(m_nextMessageID, kept.value(QLatin1String("next")).toInteger(1));
    m_nextFile = std::max<qint64>(1, kept.value(QLatin1String("nextFile")).toInteger(1));
    bool wasInline = false;
    QSet<QString> referenced;
    for (const QJsonValue& v : kept.value(QLatin1String("attachments")).toArray()) {
        const QJsonObject a = v.toObject();
        Kept k{{a.value(QLatin1String("messageID")).toString(), a.value(QLatin1String("email")).toString(),
                a.value(QLatin1String("fileName")).toString(), QByteArray()},
               0,
               0};
        if (a.contains(QLatin1String("bytes"))) {
            // An older data file kept the file inline: it moves to a file of its own.
            k.attachment.bytes =
                QByteArray::fromBase64(a.value(QLatin1String("bytes")).toString().toLatin1());
            k.number = m_nextFile++;
            k.size = k.attachment.bytes.size();
            wasInline = true;
        } else {
            k.number = a.value(QLatin1String("file")).toInteger();
            const QFileInfo file(fileOf(k.number));
            // An entry whose file is gone is left out, as there is nothing to deliver for it.
            if (k.number <= 0 || folder().isEmpty() || !file.exists())
                continue;
            k.size = file.size();
            m_nextFile = std::max(m_nextFile, k.number + 1);
        }
        // Collected for inline files too; the sweep below deletes every file with the suffix that
        // is not named here.
        referenced.insert(QString::number(k.number) + kFileSuffix);
        m_files.append(k);
    }
    // Files a run wrote without keeping them (it stopped in between) go.
    if (!folder().isEmpty())
        for (const QString& name : QDir(folder()).entryList({QLatin1Char('*') + kFileSuffix}, QDir::Files))
            if (!referenced.contains(name))
                QFile::remove(folder() + QLatin1Char('/') + name);
    // Written at once, so that an address taken later never gets them.
    if ((wasInline && !folder().isEmpty()) || (!ownersNoted && !m_tickets.isEmpty()))
        save();
}

void LocalSupportTickets::save() {
    QJsonObject tickets;
    for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it) {
        QJsonArray messages;
        for (const Message& m : it.value()) {
            QJsonObject message{{"id", m.id}, {"date", m.date}, {"text", m.text}};
            // Zero is left out, and load reads a missing member back as 0.
            if (m.writer != 0)
                message.insert(QStringLiteral("writer"), m.writer);
            if (m.answers != 0)
                message.insert(QStringLiteral("answers"), m.answers);
            messages.append(message);
        }
        tickets.insert(it.key(), messages);
    }
    QJsonArray attachments;
    // Not const, because bytes that reach their file are cleared here. If the write fails they
    // stay in memory and the next save tries again.
    for (Kept& k : m_files) {
        // Kept in memory until the state has a data file, then beside it.
        if (!k.attachment.bytes.isEmpty() && !folder().isEmpty() &&
            write(fileOf(k.number), k.attachment.bytes))
            k.attachment.bytes.clear();
        attachments.append(QJsonObject{{"messageID", k.attachment.messageID},
                                       {"email", k.attachment.email},
                                       {"fileName", k.attachment.fileName},
                                       {"file", k.number}});
    }
    m_state.store(kSupportStore, QJsonObject{{"owners", true},
                                             {"next", m_nextMessageID},
                                             {"nextFile", m_nextFile},
                                             {"tickets", tickets},
                                             {"attachments", attachments}});
}

} // namespace qv::local
