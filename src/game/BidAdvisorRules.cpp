/*
 * Builds the bid advisor's texts from a call, its place in the auction and the server's
 * explanation. An index of kNotFound marks a bid not yet played, which changes both the auction
 * text and the panel title.
 */
#include "game/BidAdvisorRules.h"

#include "model/BridgeUtils.h"
#include "platform/Localization.h"

namespace qv {

QString BidAdvisorRules::auctionText(const Deal& deal, const QVBid& bid, qint64 index, bool viewer,
                                     qint64 ownSeat, bool shortFormat) {
    // Only the non-viewer code uses this seat; an unplayed bid takes ownSeat instead of the seat
    // it carries.
    const qint64 seat = index == kNotFound ? ownSeat : bid.player();
    const QString code = (viewer ? QVBid::stringForBidWithValue(bid.value(), bid.color())
                                 : QVBid::stringForBidWithValue(bid.value(), bid.color(), seat))
                             .value_or(QString());
    if (index == kNotFound)
        return deal.bidSequenceWithBid(code, shortFormat);
    return deal.bidSequenceForBidPlayedAtIndex(index, code, shortFormat).value_or(QString());
}

QString BidAdvisorRules::buttonTitle(const QVBid& bid) {
    // These three calls must return first, since the code below reads a level and a strain from
    // whatever is left.
    if (bid.isPass())
        return L(QStringLiteral("pass"));
    if (bid.isX1())
        return L(QStringLiteral("bidDouble"));
    if (bid.isXX())
        return L(QStringLiteral("redouble"));
    // Indexed by bid colour; U+FE0E asks for the plain text glyph instead of an emoji.
    static const QString kSuits[4] = {QStringLiteral("\u2663\uFE0E"), QStringLiteral("\u2666\uFE0E"),
                                      QStringLiteral("\u2665\uFE0E"), QStringLiteral("\u2660\uFE0E")};
    const QString strain =
        bid.color() >= 0 && bid.color() < 4 ? kSuits[bid.color()] : L(QStringLiteral("SA"));
    // Levels count from 0, so value 2 with colour 1 reads as 3 of diamonds.
    return Localization::format(L(QStringLiteral("confirmBid")),
                                {QString(QString::number(bid.value() + 1) + strain)});
}

BidAdvisorRules::Title BidAdvisorRules::title(bool alert, qint64 index, qint64 seat,
                                              const QString& language) {
    const QString word = L(alert ? QStringLiteral("Alert") : QStringLiteral("meaning"));
    Title t;
    // The whole title fits one label here, so player stays empty and playerLeading unset, which
    // leaves the spacing alone.
    if (language == QLatin1String("tr") && index != kNotFound) {
        // Turkish puts the bidder first.
        t.title = Localization::format(
            QStringLiteral("%@ %@"),
            {Localization::format(L(QStringLiteral("byPlayer")), {BridgeUtils::fullStringForPlayer(seat)}),
             word});
        t.fontSize = 14;
        return t;
    }
    t.title = word;
    if (index != kNotFound) {
        t.player =
            Localization::format(L(QStringLiteral("byPlayer")), {BridgeUtils::fullStringForPlayer(seat)});
        t.playerLeading = 5;
        t.fontSize = 14;
    } else {
        t.playerLeading = 0;
    }
    return t;
}

QString BidAdvisorRules::explanationHtml(const RegletteInfo& info) {
    const auto escaped = [](const QString& text) {
        // Escaping comes before the line breaks, otherwise the br tags would be escaped too and
        // show as text.
        return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    };
    // A call that forces nothing leaves no empty line between its points and its meaning.
    const QString forcing =
        info.forcing().isEmpty() ? QString() : QStringLiteral("<br><b>%1</b>").arg(escaped(info.forcing()));
    // One arg call fills all three places in a single pass, so a "%2" inside server text stays
    // literal.
    return QStringLiteral("<div align=\"center\"><b>%1</b>%2<br><br>%3</div>")
        .arg(escaped(info.numPointsText()), forcing, escaped(info.text()));
}

} // namespace qv
