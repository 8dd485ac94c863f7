/*
 * Builds the popup in two steps: entries() appends what the message allows in a fixed order, and
 * buttons() rearranges that list by its length alone. A change to the order in entries() therefore
 * needs a matching change in buttons().
 */
#include "chat/MessageOptions.h"

#include "chat/ChatComposeRules.h"

namespace qv {

QList<MessageOptions::Entry> MessageOptions::entries(const ChatMessage& message, bool authorIsSignedIn,
                                                     bool hasRoom) {
    const bool hasText = !message.body().value_or(QString()).isEmpty();
    // A copy the server has not confirmed has no ID to quote or delete by.
    const bool local = ChatComposeRules::isLocalID(message.ID());
    QList<Entry> out;
    if (hasText)
        out << Entry::copy;
    // Leaves before quote and remove are considered, so the list is copy and cancel, or cancel
    // alone for a message without text.
    if (local) {
        out << Entry::cancel;
        return out;
    }
    if (hasText && !message.quotedMessage())
        out << Entry::quote;
    out << Entry::cancel;
    if (message.author() && authorIsSignedIn && hasRoom)
        out << Entry::remove;
    return out;
}

QList<MessageOptions::Entry> MessageOptions::buttons(const QList<Entry>& entries) {
    switch (entries.size()) {
    case 4:
        return {entries[2], entries[1], entries[0], entries[3]};
    case 3:
        // Two different lists have this length: copy, quote, cancel becomes cancel, quote, copy,
        // while copy, cancel, remove becomes remove, cancel, copy.
        return {entries[2], entries[1], entries[0]};
    case 2:
        return entries;
    default:
        return {};
    }
}

QString MessageOptions::key(Entry entry) {
    switch (entry) {
    case Entry::copy:
        return QStringLiteral("copyMessage");
    case Entry::quote:
        return QStringLiteral("quoteMessage");
    case Entry::remove:
        return QStringLiteral("deleteMessage");
    case Entry::cancel:
        break;
    }
    return QStringLiteral("Cancel");
}

} // namespace qv
