/*
 * Computes the layout of the single-table view and the short texts around it. The view's size goes
 * into compute, whose centre side then feeds tableTarget together with the point from
 * tableCenterPoint, so cards and centre scale together. The text functions read a deal or a letter
 * and go through the localization lookup where words are needed. Nothing is stored between calls.
 */
#include "live/LiveTableSizes.h"

#include "platform/Localization.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Rounds down first and then lifts an odd number by one: 300.9 gives 300, 301.2 gives 302.
int evenAtLeast(double value) {
    const int whole = int(std::floor(value));
    return whole % 2 == 0 ? whole : whole + 1;
}

} // namespace

LiveTableSizes::Sizes LiveTableSizes::compute(double width, double height) {
    const double side = std::min(width, height);
    Sizes sizes;
    // Kept to two decimals. A smaller side of 700 gives 0.51 here, and below it a centre of 382
    // (from 381.8) and bids of 38.
    sizes.cardScale = std::round(side * 0.4 / 550 * 100) / 100;
    sizes.centerSide = evenAtLeast(300 * side / 550);
    sizes.bidSize = evenAtLeast(30 * side / 550);
    return sizes;
}

QPointF LiveTableSizes::tableCenterPoint(double width, double height) {
    return {std::floor(width / 2), std::floor(height / 2) - 23};
}

std::optional<LiveTableSizes::Target> LiveTableSizes::tableTarget(int seat, const QPointF& c,
                                                                  int centerSide) {
    // Distance of a card from the centre, in proportion to the centre side: 40 for 300, 51 for
    // 382.
    const double d = std::round(centerSide * 40.0 / 300);
    switch (seat) {
    case 0:
        return Target{{c.x(), c.y() + d}, 0};
    case 1:
        return Target{{c.x() + d, c.y()}, 90};
    case 2:
        return Target{{c.x(), c.y() - d}, 0};
    case 3:
        return Target{{c.x() - d, c.y()}, -90};
    default:
        return std::nullopt;
    }
}

double LiveTableSizes::bidStep(double bidSize, double offset, double lineLength, qsizetype bidsOfSeat) {
    const double gaps = double(std::max<qsizetype>(bidsOfSeat - 1, 1));
    return std::min(bidSize, (lineLength - 2 * offset - bidSize) / gaps);
}

QString LiveTableSizes::teamTotal(double total) {
    return total >= 0 ? QString::asprintf("%.0f", total) : QStringLiteral("-");
}

LiveTableSizes::Counts LiveTableSizes::trickCounts(const QVTVDeal* deal) {
    Counts counts;
    if (!deal || !deal->contract()) {
        // Empty texts, not none: the fields are to be cleared, whereas none would leave the old
        // counts standing.
        counts.declarer = QString();
        counts.other = QString();
        return counts;
    }
    counts.shown = true;
    const qint64 declarer = deal->contract()->declarant();
    QString declaring;
    QString defending;
    // Odd seats, 1 and 3, are East and West. For a declarer outside 0 to 3 both prefixes stay
    // empty and the count follows a bare colon.
    if (declarer >= 0 && declarer <= 3) {
        declaring = L(declarer % 2 ? QStringLiteral("EW") : QStringLiteral("NS"));
        defending = L(declarer % 2 ? QStringLiteral("NS") : QStringLiteral("EW"));
    }
    if (const std::optional<QString> count = deal->declarerTricksText(true))
        counts.declarer = declaring + QLatin1Char(':') + *count;
    if (const std::optional<QString> count = deal->defenceTricksText())
        counts.other = defending + QLatin1Char(':') + *count;
    return counts;
}

QString LiveTableSizes::vulnerabilityText(const std::optional<QString>& letter, bool playStarted) {
    if (playStarted)
        return {};
    const QString head = L(QStringLiteral("Vulnerability:")) + QLatin1Char(' ');
    // An absent letter is treated like an unknown one and ends at the "-" below.
    const QString v = letter.value_or(QString());
    if (v == QLatin1String("L"))
        return head + L(QStringLiteral("None"));
    if (v == QLatin1String("N"))
        return head + L(QStringLiteral("N")) + QLatin1Char('/') + L(QStringLiteral("S"));
    if (v == QLatin1String("E"))
        return head + L(QStringLiteral("E")) + QLatin1Char('/') + L(QStringLiteral("W"));
    if (v == QLatin1String("A"))
        return head + L(QStringLiteral("All"));
    return head + QLatin1Char('-');
}

} // namespace qv
