/*
 * Decides, without keeping state, how the message input reacts, what a locally shown message
 * contains and how a quote looks. Callers pass in the facts and act on the returned decision; only
 * decideChange writes back, through its ignoreNewLine flag. localID, localCopy and serverID belong
 * together: the prefix that the first adds is what stops the last from handing out a client-made
 * ID.
 */
#include "chat/ChatComposeRules.h"

#include <cmath>

namespace qv {

namespace {
const QString kLocalPrefix = QStringLiteral("local:");
} // namespace

ChatComposeRules::Change ChatComposeRules::decideChange(const QString& current, int position, int removed,
                                                        const QString& inserted, bool& ignoreNewLine) {
    // A lone newline asks for sending unless the flag lets it through once; other changes clear
    // the flag, so it cannot linger until a later newline.
    if (inserted == QStringLiteral("\n")) {
        if (!ignoreNewLine)
            return {Change::Outcome::refuseAndSend, std::nullopt};
        ignoreNewLine = false;
        return {};
    }
    ignoreNewLine = false;
    if (inserted.isEmpty())
        return {};
    QString result = current;
    result.replace(position, removed, inserted);
    if (result.size() <= kMaxLength)
        return {};
    // With 1020 units in the input, a paste of 10 makes 1030 and is refused; the caller gets the
    // first 1024 as the replacement.
    return {Change::Outcome::refuse, cutToMax(result)};
}

QString ChatComposeRules::cutToMax(const QString& text) {
    if (text.size() <= kMaxLength)
        return text;
    // If the unit at index 1023 is the first half of a pair, its second half would be cut off, so
    // only 1023 units stay.
    const int keep = text.at(kMaxLength - 1).isHighSurrogate() ? kMaxLength - 1 : kMaxLength;
    return text.left(keep);
}

bool ChatComposeRules::sendEnabled(const QString& text, bool hasPicture) {
    return hasPicture || !text.trimmed().isEmpty();
}

ChatComposeRules::InputHeight ChatComposeRules::inputHeight(bool empty, qreal textHeight, qreal max) {
    // A text 40.3 high gives ceil(40.3) + 2 = 43; above 298 the height stays at the default
    // maximum of 300 and scrolling takes over.
    if (max < textHeight + 2)
        return {max, true};
    return {empty ? kEmptyInputHeight : std::ceil(textHeight) + 2, false};
}

QString ChatComposeRules::localID(const QString& tempID) {
    return kLocalPrefix + tempID;
}

bool ChatComposeRules::isLocalID(const QString& ID) {
    return ID.startsWith(kLocalPrefix);
}

ChatMessagePtr ChatComposeRules::localCopy(const Draft& draft) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(localID(draft.tempID));
    m->setAuthor(draft.author);
    m->setBody(draft.body);
    m->setTempID(draft.tempID);
    m->setMediaID(draft.mediaID);
    if (draft.width && draft.height) {
        m->setMediaWidth(qint64(*draft.width));
        m->setMediaHeight(qint64(*draft.height));
    }
    m->setType(ChatMessage::kTypePlayer);
    m->setDate(draft.date);
    if (draft.chatroomID)
        m->setChatroomID(*draft.chatroomID);
    m->setQuotedMessage(draft.quote);
    return m;
}

std::optional<QString> ChatComposeRules::serverID(const ChatMessagePtr& message) {
    if (!message || message->ID().isEmpty() || isLocalID(message->ID()))
        return std::nullopt;
    return message->ID();
}

bool ChatComposeRules::followsNewMessage(const ListPosition& position, bool ownMessage) {
    if (position.hadLastShown && position.visibleTop >= position.endThreshold)
        return true;
    return position.shorterThanView || position.wasAtBottom || ownMessage;
}

ChatComposeRules::QuoteStyle ChatComposeRules::quoteStyle(QuotedAuthor author, bool hasSignedInPlayer) {
    QuoteStyle style;
    switch (author) {
    case QuotedAuthor::none:
        style.fill = QColor::fromRgbF(0.82f, 0.84f, 0.85f);
        return style;
    case QuotedAuthor::signedIn:
        style.fill = QColor::fromRgbF(0.23f, 0.51f, 0.69f);
        style.whiteText = true;
        break;
    case QuotedAuthor::other:
        style.fill = Qt::white;
        break;
    }
    style.nameHeight = kQuoteNameHeight;
    // A quote without an author has returned already, with square or round corners left at their
    // defaults and no room for a name.
    if (!hasSignedInPlayer)
        style.corners.topLeft = false;
    else if (author == QuotedAuthor::signedIn)
        style.corners.bottomRight = false;
    return style;
}

} // namespace qv
