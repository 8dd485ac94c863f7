/*
 * Works out where the hands and played cards of a live board go and what its score, trick,
 * other-table and video texts say, from the arguments and the current localisation, with no object
 * state. Frames come back with y down: handFrame computes in that direction directly, while
 * playedCardFrame places its card with y up and converts at the end. Text functions put a dash or
 * a localised word where a value is missing. The video functions treat an empty id as absent, then
 * check the id's characters before an address is built from it.
 */
#include "live/LiveBoardRules.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Holds in both y directions: with y up, the rectangle's y is its lower edge, which is what
// flipped expects.
QRectF centredAt(const QPointF& centre, double w, double h) {
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

// A rectangle stated with y up inside a box of that height, with y down.
QRectF flipped(const QRectF& yUp, double boxHeight) {
    // The upper edge with y up is y + height, and its distance from the top of the box becomes the
    // new y. In a box 400 high, y 100 and height 50 give 250.
    return {yUp.x(), boxHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height()};
}

QString capitalisedFirst(const QString& text) {
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

// ---- Display settings ----

QVXTVLiveDisplayType LiveBoardRules::displayType(const QVariant& stored) {
    // The type is tested first so that a number or other value convertible to text is never read
    // as a choice. The match is exact; an unset setting falls to the diagram.
    const bool cards = stored.typeId() == QMetaType::QString && stored.toString() == QLatin1String("cards");
    return cards ? QVXTVLiveDisplayType::cards : QVXTVLiveDisplayType::diagram;
}

bool LiveBoardRules::displayPlayedCards(const QVariant& stored) {
    // An unset setting means off. A stored text follows QVariant's rule: empty, "0" and "false"
    // are off, other texts on.
    return stored.isValid() && !stored.isNull() && stored.toBool();
}

// ---- Layout ----

std::array<bool, 4> LiveBoardRules::vulnerableSeats(const std::optional<QString>& letter) {
    // Indexed by seat, with 0 and 2 as one side and 1 and 3 as the other. No letter, a lowercase
    // one or an unknown one leaves all four not vulnerable.
    const QString v = letter.value_or(QString());
    if (v == QLatin1String("A"))
        return {true, true, true, true};
    if (v == QLatin1String("N"))
        return {true, false, true, false};
    if (v == QLatin1String("E"))
        return {false, true, false, true};
    return {false, false, false, false};
}

double LiveBoardRules::backToLiveHeight(double oneLineWidth, const QSizeF& wrapped) {
    // A text wider on one line than its wrapped width needs several lines, so the measured height
    // counts; an equal width still gets the fixed single-line height.
    return oneLineWidth > wrapped.width() ? wrapped.height() : 31;
}

double LiveBoardRules::centerSide(const QSizeF& board, QVXTVLiveDisplayType type) {
    // The smaller side governs, so the centre stays square on any board: 600 x 400 gives 120 for
    // the diagram and about 126.7 for cards.
    const double m = std::min(board.width(), board.height());
    return m * (type == QVXTVLiveDisplayType::cards ? 0.31666666666666665 : 0.3);
}

QRectF LiveBoardRules::handFrame(qint64 seat, QVXTVLiveDisplayType type, const QSizeF& board,
                                 const QRectF& centre, const QSizeF& ownSize) {
    constexpr double kGap = 10;
    // Diagram hands are squares as large as the centre, set around it; board and ownSize play no
    // part. With a centre of 120 at (140, 140), seat 0 lies at (140, 10).
    if (type == QVXTVLiveDisplayType::diagram) {
        const double side = centre.width();
        const QPointF c = centre.center();
        switch (seat) {
        case 0:
            return {c.x() - side / 2, centre.top() - kGap - side, side, side};
        case 1:
            return {centre.right() + kGap, c.y() - side / 2, side, side};
        case 2:
            return {c.x() - side / 2, centre.bottom() + kGap, side, side};
        case 3:
            return {centre.left() - kGap - side, c.y() - side / 2, side, side};
        default:
            return {};
        }
    }
    // Card hands keep their own size and hang from the board's edges, each centred along its edge;
    // the centre is not used.
    const double w = ownSize.width();
    const double h = ownSize.height();
    switch (seat) {
    case 0:
        return {board.width() / 2 - w / 2, kGap, w, h};
    case 1:
        return {board.width() - kGap - w, board.height() / 2 - h / 2, w, h};
    case 2:
        return {board.width() / 2 - w / 2, board.height() - kGap - h, w, h};
    case 3:
        return {kGap, board.height() / 2 - h / 2, w, h};
    default:
        return {};
    }
}

QRectF LiveBoardRules::playedCardFrame(qint64 seat, QVXTVLiveDisplayType type, const QSizeF& board,
                                       const QRectF& centre) {
    const double H = board.height();
    if (type == QVXTVLiveDisplayType::diagram) {
        // The 40 is the gap of 20 on either side of the middle, so the side cards end exactly at
        // the centre's edges. A centre of 120 gives cards of 40 x 24, seat 1 covering 20 to 60
        // right of the middle.
        const double w = (centre.width() - 40) / 2;
        const double h = 0.6 * w;
        // The centre's middle with y up.
        const QPointF C(centre.center().x(), H - centre.center().y());
        QPointF at;
        switch (seat) {
        case 0:
            at = {C.x(), C.y() + 5 + h};
            break;
        case 1:
            at = {C.x() + 20 + w / 2, C.y()};
            break;
        case 2:
            at = {C.x(), C.y() - 5 - h};
            break;
        case 3:
            at = {C.x() - 20 - w / 2, C.y()};
            break;
        default:
            // An unknown seat still gets the card's size, at the origin, unlike handFrame's empty
            // rectangle.
            return {0, 0, w, h};
        }
        return flipped(centredAt(at, w, h), H);
    }
    // Only the centre's width matters here; the cards are placed about the middle of the board.
    // Seats 0 and 2 meet at the horizontal midline and seats 1 and 3 at the vertical one, so
    // neighbouring seats overlap.
    const double w = centre.width() * 0.5;
    const double h = w * 1.5566037735849056;
    const double bw = board.width();
    QPointF at;
    switch (seat) {
    case 0:
        at = {bw / 2, H / 2 + h / 2};
        break;
    case 1:
        at = {bw / 2 + w / 2, H / 2};
        break;
    case 2:
        at = {bw / 2, H / 2 - h / 2};
        break;
    case 3:
        at = {bw / 2 - w / 2, H / 2};
        break;
    default:
        return {0, 0, w, h};
    }
    return flipped(centredAt(at, w, h), H);
}

// ---- Texts ----

QString LiveBoardRules::teamScore(double total) {
    // NaN needs its own test because it compares false with 0. Together with the upper bound
    // below, this keeps the integer cast in range, outside of which it is undefined.
    if (std::isnan(total) || total < 0)
        return QStringLiteral("-");
    // The fraction is dropped, not rounded: 12.9 shows as 12.
    const double whole = std::trunc(total);
    // 2^63: no count holds it.
    if (whole >= 9223372036854775808.0)
        return QStringLiteral("-");
    return formatGroupedInteger(qint64(whole));
}

std::optional<qint64> LiveBoardRules::seatToPlay(const QVTVDeal* deal, std::optional<qint64> seat) {
    // A trick of four cards is complete, so no seat is shown as on turn; without a deal the given
    // seat passes through.
    if (deal && deal->currentTrick().size() >= 4)
        return std::nullopt;
    return seat;
}

LiveBoardRules::TricksText LiveBoardRules::tricksText(const QVTVDeal* deal) {
    TricksText out;
    const Localization& texts = Localization::shared();
    // The caption stands alone on its line.
    out.caption = texts.labelled(capitalisedFirst(L(QStringLiteral("tricksmin")))).trimmed();
    const QString ns = L(QStringLiteral("NS"));
    const QString ew = L(QStringLiteral("EW"));
    // Counts need a contract and at least four played cards, a full trick's worth; until then both
    // sides show a dash.
    if (deal && deal->contract() && deal->playedCards().size() >= 4) {
        const std::optional<QString> declarer = deal->declarerTricksText(false);
        const std::optional<QString> defence = deal->defenceTricksText();
        if (declarer && defence) {
            // The deal counts by declarer and defence, the lines by side. With declarant 1, the NS
            // line takes the defence's text and the EW line the declarer's.
            const bool nsDeclares = deal->contract()->declarant() == 0 || deal->contract()->declarant() == 2;
            out.counts = texts.labelled(ns, nsDeclares ? *declarer : *defence) + QLatin1Char('\n') +
                         texts.labelled(ew, nsDeclares ? *defence : *declarer);
            return out;
        }
    }
    out.counts =
        texts.labelled(ns, QStringLiteral("-")) + QLatin1Char('\n') + texts.labelled(ew, QStringLiteral("-"));
    return out;
}

LiveBoardRules::OtherTableText LiveBoardRules::otherTableText(qsizetype tables, const QVTVDeal* deal,
                                                              const LiveOtherTableResult& result) {
    OtherTableText out;
    // With no second table, title and pieces both stay empty.
    if (tables < 2)
        return out;
    out.title = L(QStringLiteral("OtherTable"));
    const QString gap = QStringLiteral("  ");
    const auto plain = [&out](const QString& text) { out.pieces.append({Piece::Kind::plain, text, {}}); };
    const auto bold = [&out](const QString& text) { out.pieces.append({Piece::Kind::bold, text, {}}); };
    if (!deal) {
        plain(QStringLiteral("-"));
        return out;
    }
    // A score outranks everything else, even when no contract is known; then it stands alone.
    // Without a score, the bids decide between unplayed and ongoing.
    if (result.score) {
        if (result.contract) {
            // The contract travels as the bid itself with an empty text, so whoever reads the
            // pieces must handle this kind separately, as describe does.
            out.pieces.append({Piece::Kind::contract, {}, result.contract});
            plain(gap);
            bold(BridgeHelper::GetStringForNbLev(result.score->nbTricks(), *result.contract));
            plain(gap);
        }
        bold(formatGroupedInteger(result.score->score()));
    } else if (result.bids.isEmpty()) {
        bold(L(QStringLiteral("unplayed")));
    } else {
        if (result.contract) {
            out.pieces.append({Piece::Kind::contract, {}, result.contract});
            plain(gap);
        }
        bold(L(QStringLiteral("ongoingMaj")));
    }
    return out;
}

QString LiveBoardRules::describe(const QList<Piece>& pieces) {
    QString out;
    // A contract piece without a bid falls back to its text, which also avoids dereferencing a
    // null bid.
    for (const Piece& piece : pieces)
        out += piece.kind == Piece::Kind::contract && piece.contract
                   ? QStringLiteral("[%1]").arg(piece.contract->toServerStringWithPlayer())
                   : piece.text;
    return out;
}

// ---- Video ----

bool LiveBoardRules::isValidVideoID(const QString& videoID) {
    // An empty id fails, and so do characters such as "/", "?", "&" and "#" that would change the
    // structure of the address.
    static const QRegularExpression kAllowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return kAllowed.match(videoID).hasMatch();
}

std::optional<QString> LiveBoardRules::shownVideoID(const std::optional<QString>& tableVideoID) {
    // Only emptiness is judged here; the characters are checked in videoAddress.
    if (tableVideoID && tableVideoID->isEmpty())
        return std::nullopt;
    return tableVideoID;
}

const QList<std::pair<QString, QString>>& LiveBoardRules::videoParameters() {
    // The list order is the order of the query in the address. The reference stays valid because
    // the list is static.
    static const QList<std::pair<QString, QString>> kParameters{
        {QStringLiteral("autoplay"), QStringLiteral("1")},
        {QStringLiteral("controls"), QStringLiteral("2")},
        {QStringLiteral("showinfo"), QStringLiteral("0")},
        {QStringLiteral("fs"), QStringLiteral("0")},
        {QStringLiteral("modestbranding"), QStringLiteral("1")},
        {QStringLiteral("rel"), QStringLiteral("0")}};
    return kParameters;
}

std::optional<QUrl> LiveBoardRules::videoAddress(const QString& base, const QString& videoID,
                                                 const QList<std::pair<QString, QString>>& parameters) {
    if (!isValidVideoID(videoID))
        return std::nullopt;
    QString address = base + videoID;
    bool first = true;
    // Names and values are joined without escaping, so they must already be fit for a query. An id
    // "abc" with the first two parameters above ends in "abc?autoplay=1&controls=2".
    for (const auto& [name, value] : parameters) {
        address += (first ? QLatin1Char('?') : QLatin1Char('&')) + name + QLatin1Char('=') + value;
        first = false;
    }
    // Strict mode rejects a malformed address instead of repairing it. The checks below then also
    // refuse a base that has no host or another scheme.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace qv
