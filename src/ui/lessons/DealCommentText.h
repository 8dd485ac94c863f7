#pragma once

#include "records/DealComment.h"
#include "ui/kit/AttributedText.h"

#include <QList>

namespace qv {

// The two texts of a commented deal, each as paragraphs with their own alignment: headings and
// result lines centred, the author's comments left-aligned. The comments are the server's text;
// only their suit tags become pictures.
class DealCommentText {
public:
    DealCommentText() = delete;

    // Heading, then the bidding comment when there is one. Empty without a comment.
    static QList<AttributedText> bids(const DealComment* comment);
    // The expected result, the player's result when the player reached a contract, the heading,
    // then the play comment when there is one. Empty without a comment.
    static QList<AttributedText> cards(const DealComment* comment);

    // The paragraphs' characters, one blank line between paragraphs.
    static QString plainText(const QList<AttributedText>& paragraphs);
};

} // namespace qv
