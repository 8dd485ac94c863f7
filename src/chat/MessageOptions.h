#pragma once

#include "records/ChatMessage.h"

#include <QList>

namespace qv {

// The entries of a message's options popup and the order of its buttons.
class MessageOptions {
public:
    enum class Entry { copy, quote, cancel, remove };

    MessageOptions() = delete;

    // Copy and quote need text (quote also a message that quotes nothing); delete needs the
    // signed-in player as author and a room.
    static QList<Entry> entries(const ChatMessage& message, bool authorIsSignedIn, bool hasRoom);
    // The buttons, first to last: four as Cancel, quote, copy, delete; three as the last, middle
    // and first entry; two as built (yes, then no); a lone Cancel shows no popup.
    static QList<Entry> buttons(const QList<Entry>& entries);
    // The localisation key of an entry.
    static QString key(Entry entry);
};

} // namespace qv
