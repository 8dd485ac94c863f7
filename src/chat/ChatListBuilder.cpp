/*
 * Sorts messages by date, cuts them into runs at long silences and flattens the runs into one list
 * of date and message rows. buildSections comes first and its result feeds buildRows; the lookups
 * then read either form, runs or rows. Nothing is kept between calls, but the messages are shared
 * pointers, so a body rewritten by buildRows changes for every holder of that message.
 */
#include "chat/ChatListBuilder.h"

#include <algorithm>

namespace qv {

namespace {

constexpr char16_t kPresentationSelector = 0xFE0F;

bool isSuit(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x2665 || u == 0x2666 || u == 0x2663 || u == 0x2660;
}

// Strict ordering for the sort: an undated message precedes a dated one, and two undated ones
// compare as equal, so the stable sort keeps their incoming order.
bool earlier(const ChatMessagePtr& a, const ChatMessagePtr& b) {
    const auto& da = a->date();
    const auto& db = b->date();
    if (!da)
        return db.has_value();
    return db && *da < *db;
}

} // namespace

QList<ChatSectionPtr> ChatListBuilder::buildSections(const QList<ChatMessagePtr>& messages,
                                                     qint64 gapSeconds) {
    QList<ChatMessagePtr> sorted;
    sorted.reserve(messages.size());
    for (const ChatMessagePtr& m : messages)
        if (m)
            sorted.append(m);
    std::stable_sort(sorted.begin(), sorted.end(), earlier);

    QList<ChatSectionPtr> out;
    ChatSectionPtr current;
    qint64 last = 0;
    for (const ChatMessagePtr& m : sorted) {
        // Undated messages all count as time 0 and sort first, so they share the opening run,
        // whose date stays empty.
        const qint64 at = m->date() ? m->date()->toMSecsSinceEpoch() : 0;
        // The gap is measured from the previous message, not from the run's start: with a gap of
        // 60 seconds, messages at 0, 50 and 110 seconds share a run, and one at 171 starts the
        // next.
        if (!current || at - last > gapSeconds * 1000) {
            current = std::make_shared<ChatSection>();
            current->setDate(m->date());
            out.append(current);
        }
        last = at;
        current->messages().append(m);
    }
    return out;
}

QList<ChatRow> ChatListBuilder::buildRows(const QList<ChatSectionPtr>& sections) {
    QList<ChatRow> rows;
    for (const ChatSectionPtr& s : sections) {
        rows.append(s);
        for (const ChatMessagePtr& m : s->messages()) {
            if (m->type() == ChatMessage::kTypeLive)
                m->setBody(emojiSuitSymbols(m->body().value_or(QString())));
            rows.append(m);
        }
    }
    return rows;
}

QString ChatListBuilder::emojiSuitSymbols(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text.at(i));
        // Looking ahead keeps the rewrite repeatable: a suit that already has its selector gains
        // no second one when buildRows runs again on the same message.
        if (isSuit(text.at(i)) && (i + 1 >= text.size() || text.at(i + 1) != QChar(kPresentationSelector)))
            out.append(QChar(kPresentationSelector));
    }
    return out;
}

bool ChatListBuilder::isGroupRow(const std::optional<QList<ChatRow>>& rows, qsizetype row) {
    if (!rows || row < 0 || row >= rows->size())
        return false;
    return section(rows->at(row)) != nullptr;
}

ChatSectionPtr ChatListBuilder::section(const ChatRow& row) {
    const ChatSectionPtr* s = std::get_if<ChatSectionPtr>(&row);
    return s ? *s : nullptr;
}

ChatMessagePtr ChatListBuilder::message(const ChatRow& row) {
    const ChatMessagePtr* m = std::get_if<ChatMessagePtr>(&row);
    return m ? *m : nullptr;
}

std::optional<QString> ChatListBuilder::firstMessageID(const std::optional<QList<ChatSectionPtr>>& sections) {
    if (!sections || sections->isEmpty() || sections->first()->messages().isEmpty())
        return std::nullopt;
    return sections->first()->messages().first()->ID();
}

ChatMessagePtr ChatListBuilder::lastMessage(const std::optional<QList<ChatSectionPtr>>& sections) {
    if (!sections || sections->isEmpty() || sections->last()->messages().isEmpty())
        return nullptr;
    return sections->last()->messages().last();
}

std::optional<qsizetype> ChatListBuilder::rowOfMessageWithID(const std::optional<QList<ChatRow>>& rows,
                                                             const QString& ID) {
    if (!rows)
        return std::nullopt;
    qsizetype found = 0;
    // The scan runs to the end so that the last match wins. Rows from buildRows start with a date
    // row, so there 0 cannot be a real match.
    for (qsizetype r = 0; r < rows->size(); ++r)
        if (const ChatMessagePtr m = message(rows->at(r)); m && m->ID() == ID)
            found = r;
    return found;
}

bool ChatListBuilder::usesShortDateForSection(const std::optional<QList<ChatSectionPtr>>& sections,
                                              const ChatSection& section, const QDateTime& now,
                                              const QTimeZone& zone) {
    if (!sections || sections->isEmpty())
        return false;
    qsizetype c = 0;
    // The section is recognised by its date, not its identity; of several with equal dates the
    // last counts.
    for (qsizetype i = 0; i < sections->size(); ++i)
        if (sections->at(i)->date() == section.date())
            c = i;
    if (c < 1 || !section.date())
        return false;
    // Instants are moved to the zone before their days are compared: 23:30 UTC belongs to the next
    // day at UTC+1.
    const QDate day = section.date()->toTimeZone(zone).date();
    if (day != now.toTimeZone(zone).date())
        return false;
    const std::optional<QDateTime>& before = sections->at(c - 1)->date();
    return before && before->toTimeZone(zone).date() == day;
}

} // namespace qv
