#pragma once

#include "chat/RoundedCorners.h"
#include "records/ChatMessage.h"
#include "records/QVPlayerLight.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// The rules of the message being written in a conversation: what a keystroke or a paste does, when
// sending is possible, how high the input is, the copy shown before the server answers, when the
// list follows a new message, and how a quote is drawn.
class ChatComposeRules {
public:
    static constexpr int kMaxLength = 1024;
    static constexpr qreal kEmptyInputHeight = 21;
    static constexpr qreal kInputHeightMax = 300;
    static constexpr qreal kQuoteNameHeight = 18;

    ChatComposeRules() = delete;

    // ---- Typing ----

    struct Change {
        enum class Outcome { allow, refuse, refuseAndSend };
        Outcome outcome = Outcome::allow;
        // The input's text after a refused change that was too long.
        std::optional<QString> replacement;
    };
    // A proposed change of the input: `ignoreNewLine` is the flag the newline button sets and is
    // updated as the change consumes it.
    static Change decideChange(const QString& current, int position, int removed, const QString& inserted,
                               bool& ignoreNewLine);
    // The first kMaxLength units, one fewer when the cut would split a surrogate pair.
    static QString cutToMax(const QString& text);
    static bool sendEnabled(const QString& text, bool hasPicture);

    struct InputHeight {
        qreal height = kEmptyInputHeight;
        bool scroller = false;
    };
    static InputHeight inputHeight(bool empty, qreal textHeight, qreal max = kInputHeightMax);

    // ---- The copy shown at once ----

    // Local copies carry this ID until the server copy with their tempID replaces them; it never
    // leaves the client.
    static QString localID(const QString& tempID);
    static bool isLocalID(const QString& ID);
    struct Draft {
        QVPlayerLightPtr author;
        QString body;
        QString tempID;
        std::optional<QString> mediaID;
        std::optional<qreal> width;
        std::optional<qreal> height;
        std::optional<QString> chatroomID;
        ChatMessagePtr quote;
        QDateTime date;
    };
    static ChatMessagePtr localCopy(const Draft& draft);
    // What may be sent as the ID of a quoted message: nothing for a local copy.
    static std::optional<QString> serverID(const ChatMessagePtr& message);

    // ---- Following new messages ----

    struct ListPosition {
        bool hadLastShown = false;
        // Top of the visible part, and where it reached the end before the new row.
        qreal visibleTop = 0;
        qreal endThreshold = 0;
        bool shorterThanView = false;
        bool wasAtBottom = false;
    };
    static bool followsNewMessage(const ListPosition& position, bool ownMessage);

    // ---- The quote block above the input ----

    enum class QuotedAuthor { none, signedIn, other };
    struct QuoteStyle {
        QColor fill;
        bool whiteText = false;
        qreal nameHeight = 0;
        RoundedCorners corners;
    };
    static QuoteStyle quoteStyle(QuotedAuthor author, bool hasSignedInPlayer);
};

} // namespace qv
