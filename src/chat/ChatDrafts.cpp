/*
 * Keeps an account's unsent work as one JSON object in the settings, keyed by conversation; an
 * entry holds a draft, a list of failed messages and the time of its last change. Nothing is
 * cached: reads parse the stored text through load, and changes go through update, which loads
 * everything, edits one entry and saves the whole object. An entry left with neither draft nor
 * message is dropped there, so the callers need not tidy up. For a player ID of zero or less
 * nothing is read or written.
 */
#include "chat/ChatDrafts.h"

#include "chat/ChatComposeRules.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qv {

namespace {

// These names are part of the saved settings, so changing one orphans what is already stored.
const QString kDraft = QStringLiteral("draft");
const QString kUnsent = QStringLiteral("unsent");
const QString kTouched = QStringLiteral("touched");

QJsonObject playerDictionary(const QVPlayerLightPtr& player) {
    if (!player)
        return {};
    QJsonObject out{{"playerID", player->playerID()}, {"avatar", player->avatar()}};
    if (player->pseudo())
        out.insert("pseudo", player->pseudo()->left(ChatDrafts::kMaxText));
    return out;
}

// The message as the server would write it, so that the record's own reader reads it back.
QJsonObject messageDictionary(const ChatMessage& m, bool withQuote) {
    QJsonObject out{{"ID", m.ID()}, {"type", m.type()}, {"chatroomID", m.chatroomID()}};
    if (m.body())
        out.insert("body", m.body()->left(ChatDrafts::kMaxText));
    // JSON numbers are doubles, which hold present-day millisecond times exactly.
    if (m.date())
        out.insert("date", double(m.date()->toMSecsSinceEpoch()));
    if (m.author())
        out.insert("author", playerDictionary(m.author()));
    if (m.mediaID())
        out.insert("mediaID", m.mediaID()->left(ChatDrafts::kMaxText));
    if (const auto size = m.mediaSize())
        out.insert("mediaSize", *size);
    if (m.tempID())
        out.insert("tempID", m.tempID()->left(ChatDrafts::kMaxText));
    // The quote is written with withQuote false, so a quote inside a quote is left out and the
    // recursion ends after one level.
    if (withQuote && m.quotedMessage())
        out.insert("quotedMessage", messageDictionary(*m.quotedMessage(), false));
    return out;
}

} // namespace

ChatDrafts::ChatDrafts(UserDefaults& defaults, qint64 playerID)
    : m_defaults(defaults)
    , m_playerID(playerID) {}

QString ChatDrafts::roomKey(const QString& chatroomID) {
    return QStringLiteral("room:") + chatroomID;
}

QString ChatDrafts::playerKey(qint64 playerID) {
    return QStringLiteral("player:") + QString::number(playerID);
}

QString ChatDrafts::storeKey() const {
    return QStringLiteral("chatDrafts/") + QString::number(m_playerID);
}

// A missing or unparsable text gives an empty object, which the next save then replaces.
QJsonObject ChatDrafts::load() const {
    if (m_playerID <= 0)
        return {};
    const std::optional<QString> text = m_defaults.stringForKey(storeKey());
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

void ChatDrafts::save(QJsonObject all) const {
    if (m_playerID <= 0)
        return;
    // Beyond the bound, the conversations touched longest ago go first.
    while (all.size() > kMaxConversations) {
        // An entry without a time reads as 0 and so counts as the oldest. The search starts afresh
        // on each pass because erase invalidates the iterators.
        auto oldest = std::min_element(all.begin(), all.end(), [](const QJsonValue& a, const QJsonValue& b) {
            return a.toObject().value(kTouched).toDouble() < b.toObject().value(kTouched).toDouble();
        });
        all.erase(oldest);
    }
    if (all.isEmpty())
        m_defaults.removeObjectForKey(storeKey());
    else
        m_defaults.setString(storeKey(),
                             QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

// The callback edits a copy of the entry, which is empty for a new conversation. It runs before
// update returns, so callers can capture their arguments by reference.
void ChatDrafts::update(const QString& conversation, const std::function<void(QJsonObject&)>& change) const {
    if (conversation.isEmpty() || m_playerID <= 0)
        return;
    QJsonObject all = load();
    QJsonObject entry = all.value(conversation).toObject();
    change(entry);
    // The time alone does not keep an entry alive.
    if (entry.value(kDraft).toString().isEmpty() && entry.value(kUnsent).toArray().isEmpty()) {
        // Nothing was stored and nothing is to be stored, so the write is skipped.
        if (!all.contains(conversation))
            return;
        all.remove(conversation);
    } else {
        // Renewed whenever an entry survives, even if the change found nothing to alter, such as
        // removing an unknown tempID. This is the value save compares when it trims.
        entry.insert(kTouched, double(Clock::now().toMSecsSinceEpoch()));
        all.insert(conversation, entry);
    }
    save(all);
}

// A draft "Hi" and a typed "there" give "Hi", a line break and "there". Equal texts are returned
// once, so that choosing a conversation does not double its draft.
QString ChatDrafts::joined(const QString& draft, const QString& typed) {
    if (draft.isEmpty() || draft == typed)
        return typed;
    return typed.isEmpty() ? draft : draft + QLatin1Char('\n') + typed;
}

QString ChatDrafts::draft(const QString& conversation) const {
    return load().value(conversation).toObject().value(kDraft).toString().left(kMaxText);
}

void ChatDrafts::setDraft(const QString& conversation, const QString& text) {
    // Setting the same text again saves a write and leaves the conversation's age as it was.
    if (draft(conversation) == text)
        return;
    update(conversation, [&text](QJsonObject& entry) {
        if (text.isEmpty())
            entry.remove(kDraft);
        else
            entry.insert(kDraft, ChatComposeRules::cutToMax(text));
    });
}

QList<ChatMessagePtr> ChatDrafts::unsent(const QString& conversation) const {
    QList<ChatMessagePtr> out;
    for (const QJsonValue& value : load().value(conversation).toObject().value(kUnsent).toArray()) {
        const ChatMessagePtr m = ChatMessage::fromDictionary(value.toObject());
        // Without a tempID the message could get no local ID, and removeUnsent could not find it
        // again.
        if (!m || !m->tempID() || m->tempID()->isEmpty())
            continue;
        m->setID(ChatComposeRules::localID(*m->tempID()));
        // The stored dictionary carries no sending status, so it has to be set after reading.
        m->setDistributionStatus(false);
        out << m;
    }
    return out;
}

void ChatDrafts::addUnsent(const QString& conversation, const ChatMessagePtr& message) {
    if (!message || !message->tempID())
        return;
    const QString tempID = *message->tempID();
    // Any earlier copy with this tempID is dropped and the new one appended, so a message that
    // fails again becomes the newest. With 20 others already kept, the list reaches 21 and loses
    // its first.
    update(conversation, [&](QJsonObject& entry) {
        QJsonArray list;
        for (const QJsonValue& value : entry.value(kUnsent).toArray())
            if (value.toObject().value("tempID").toString() != tempID)
                list.append(value);
        list.append(messageDictionary(*message, true));
        while (list.size() > kMaxUnsent)
            list.removeFirst();
        entry.insert(kUnsent, list);
    });
}

void ChatDrafts::removeUnsent(const QString& conversation, const QString& tempID) {
    update(conversation, [&tempID](QJsonObject& entry) {
        QJsonArray list;
        for (const QJsonValue& value : entry.value(kUnsent).toArray())
            if (value.toObject().value("tempID").toString() != tempID)
                list.append(value);
        // When the last message goes, so does its key; update then drops the conversation if it
        // has no draft either.
        if (list.isEmpty())
            entry.remove(kUnsent);
        else
            entry.insert(kUnsent, list);
    });
}

// The target's own draft comes first and the moved one goes on the line after it, the whole still
// cut to the maximum by setDraft. Moved messages are appended behind those the target already has.
void ChatDrafts::moveTo(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || from == to)
        return;
    const QJsonObject moved = load().value(from).toObject();
    // Also the case when the same move is asked for twice, as the first one removed the entry.
    if (moved.isEmpty())
        return;
    setDraft(to, joined(draft(to), moved.value(kDraft).toString()));
    for (const ChatMessagePtr& m : unsent(from))
        addUnsent(to, m);
    // Done last, because unsent(from) above still reads this entry from the settings. Emptying it
    // makes update remove the conversation.
    update(from, [](QJsonObject& entry) { entry = QJsonObject(); });
}

} // namespace qv
