#pragma once

#include "chat/ChatListBuilder.h"
#include "records/ChatMessage.h"

#include <QFont>
#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>

namespace qv {

// The rows of a tournament or live-broadcast chat room: which look a message gets, whether it
// continues the previous author's run, which buttons it shows and how tall it is for a list width.
class ChatRoomRows {
public:
    using TextMeasurer = std::function<QSizeF(const QString& text, const QFont& font, qreal width)>;
    using Rows = QList<ChatRow>;

    enum class Kind { system, own, other };

    struct Fonts {
        QFont regular;
        QFont bold;
        QFont italic;
    };

    static constexpr qreal kSectionHeight = 20;
    static constexpr qreal kSystemMinHeight = 37;
    static constexpr qreal kOwnEmptyHeight = 15;
    static constexpr qreal kHeaderHeight = 27;
    static constexpr qreal kContinuationHeaderHeight = 5;
    static constexpr qreal kGameRowMinHeight = 79;
    static constexpr qreal kTextPadding = 2;

    ChatRoomRows(qreal listWidth, Fonts fonts, TextMeasurer measurer = {});

    static bool isSystem(const ChatMessage& message);
    static Kind kindOf(const ChatMessage& message, qint64 myPlayerID);
    // The message of the row before continues with the same author, and is no notice or comment.
    static bool isContinuation(const Rows& rows, qsizetype row);
    // Only the first of a run of notices carries the icon.
    static bool showsIcon(const Rows& rows, qsizetype row);
    static bool showsTrash(const ChatMessage& message, bool showTrash);
    static bool showsLoupe(const ChatMessage& message, bool continuation);
    // How a notice's box stands off the list's trailing edge.
    static qreal systemInset(const ChatMessage& message);
    // The body as the rows show and measure it; a deleted message says so.
    static QString shownBody(const ChatMessage& message);
    // The row draws a text (a deleted message's notice counts).
    static bool hasText(const ChatMessage& message);
    // Moderated and deleted messages are set in italics.
    static bool isItalic(const ChatMessage& message);

    // Another player's bubble text, measured as it draws; empty without a body.
    QSizeF otherTextSize(const ChatMessage& message) const;
    qreal rowHeight(const Rows& rows, qsizetype row, qint64 myPlayerID) const;

private:
    QSizeF measure(const QString& text, const QFont& font, qreal width) const;

    qreal m_width;
    Fonts m_fonts;
    TextMeasurer m_measurer;
};

} // namespace qv
