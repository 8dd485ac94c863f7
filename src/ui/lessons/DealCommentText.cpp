/*
 * Turns a deal's comment into centred headings and result lines followed by left-aligned comment
 * text. Both public builders work alike: a null comment gives an empty list, otherwise the heading
 * is present even when the comment under it is absent. The result lines for the expected and the
 * player's contract go through the same helper, appendResult.
 */
#include "ui/lessons/DealCommentText.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

namespace qv {

namespace {

QTextCharFormat format(const QFont& font) {
    QTextCharFormat f;
    f.setFont(font);
    f.setForeground(QVColors::textOnBackground());
    return f;
}

AttributedText heading(const QString& key) {
    AttributedText t(L(key), format(UIDefs::boldFontOfSize(18)));
    t.setAlignment(Qt::AlignHCenter);
    return t;
}

// The contract's level, strain and doubling; the declarer is said in words after it.
AttributedText contractText(Contract contract, const QTextCharFormat& f) {
    if (contract.isPass())
        return AttributedText(BridgeHelper::textForBalise(QStringLiteral("PA")), f);
    // The contract came by value, so clearing its declarer leaves the caller's untouched;
    // appendResult names the declarer in words instead.
    contract.setDeclarant(-1);
    return BridgeDisplay::toAttrString(contract, f, QString());
}

// Builds label, contract, tricks, then declarer, each part left out when it is missing. The trick
// count is worded relative to the contract, so without a contract it is not shown at all.
void appendResult(AttributedText& line, const QString& label, const std::optional<Contract>& contract,
                  qint64 tricks, qint64 declarer, const QTextCharFormat& f) {
    line.append(label, f);
    if (contract) {
        line.append(contractText(*contract, f));
        line.append(QStringLiteral(" "));
        line.append(BridgeHelper::GetStringForNbLev(tricks, *contract), f);
    }
    // Seats run from 0 to 3; -1, which cards() passes when there is no contract, adds no name.
    if (declarer >= 0 && declarer <= 3) {
        line.append(QStringLiteral(" "));
        line.append(LF(QStringLiteral("playedBy"), BridgeUtils::fullStringForPlayer(declarer)), f);
    }
}

void appendComment(QList<AttributedText>& paragraphs, const std::optional<QString>& comment) {
    std::optional<AttributedText> body = BridgeDisplay::attribuatedTextFrom(comment);
    if (!body)
        return;
    // The base font and colour are laid over the whole comment after its text has been converted,
    // since the conversion is given no format of its own.
    body->addFormat(format(UIDefs::fontOfSize(16)));
    body->setAlignment(Qt::AlignLeft);
    paragraphs.append(*body);
}

} // namespace

QList<AttributedText> DealCommentText::bids(const DealComment* comment) {
    if (!comment)
        return {};
    QList<AttributedText> paragraphs{heading(QStringLiteral("bidsComments"))};
    appendComment(paragraphs, comment->bidsComment());
    return paragraphs;
}

QList<AttributedText> DealCommentText::cards(const DealComment* comment) {
    if (!comment)
        return {};
    const QTextCharFormat bold = format(UIDefs::boldFontOfSize(16));
    const DealPtr& deal = comment->deal();
    // A missing deal and a deal without a contract both end as nullopt, so the lines below need
    // only one test.
    const std::optional<Contract> contract = deal ? deal->contract() : std::nullopt;
    AttributedText result;
    result.setAlignment(Qt::AlignHCenter);
    // Without a deal there is no contract: the line keeps its label alone.
    appendResult(result, Localization::shared().labelled(L(QStringLiteral("expectedResult"))), contract,
                 comment->nbTricks(), contract ? contract->declarant() : -1, bold);
    // A withdrawn deal comes with a contract text that reads as no contract: nothing to show.
    if (comment->contractPlayer() && comment->contractPlayer()->isValid()) {
        // The player's result is a second line of the same paragraph, so plainText puts a single
        // line break before it, not a blank line.
        result.append(QStringLiteral("\n"));
        appendResult(result, QStringLiteral("%1 ").arg(L(QStringLiteral("My result:"))),
                     comment->contractPlayer(), comment->nbTricksPlayer(), comment->declarerPlayer(), bold);
    }
    QList<AttributedText> paragraphs{result, heading(QStringLiteral("cardsComments"))};
    appendComment(paragraphs, comment->cardsComment());
    return paragraphs;
}

QString DealCommentText::plainText(const QList<AttributedText>& paragraphs) {
    QStringList texts;
    for (const AttributedText& p : paragraphs)
        texts << p.text();
    return texts.join(QStringLiteral("\n\n"));
}

} // namespace qv
