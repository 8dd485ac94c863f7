#pragma once

#include "live/LiveDisplaySettings.h"
#include "live/LiveViewerCore.h"
#include "model/Contract.h"
#include "records/QVTVDeal.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <array>

#include <optional>
#include <utility>

namespace qv {

// The address the video id is appended to (a config key).
inline const QString kLiveVideoEmbedBaseKey = QStringLiteral("liveVideoEmbedBase");

// The live board's rules as pure functions: what to show and where, without widgets. Places are in
// widget terms (y down); the rules stated with y up are turned over once, inside.
class LiveBoardRules {
public:
    LiveBoardRules() = delete;

    // ---- Display settings ----
    // Cards only for the text "cards" exactly; anything else, or nothing stored, is the diagram.
    static QVXTVLiveDisplayType displayType(const QVariant& stored);
    static bool displayPlayedCards(const QVariant& stored);

    // ---- Layout ----
    // True for each seat (N, E, S, W) the vulnerability letter makes vulnerable.
    static std::array<bool, 4> vulnerableSeats(const std::optional<QString>& letter);
    // The back-to-live button: the wrapped height when its title does not fit on one line, else 31.
    static double backToLiveHeight(double oneLineWidth, const QSizeF& wrapped);
    static double centerSide(const QSizeF& board, QVXTVLiveDisplayType type);
    // The hands around a centre of that frame: diagrams are squares as large as the centre 10 away
    // from it, card fans keep their own size 10 from the board's edge.
    static QRectF handFrame(qint64 seat, QVXTVLiveDisplayType type, const QSizeF& board, const QRectF& centre,
                            const QSizeF& ownSize);
    // A card played to the trick: small symbols around the centre's middle, or big ones meeting at the
    // board's middle. A seat outside 0..3 leaves the card at the origin.
    static QRectF playedCardFrame(qint64 seat, QVXTVLiveDisplayType type, const QSizeF& board,
                                  const QRectF& centre);

    // ---- Texts ----
    // The team's running total: its whole part grouped; "-" below 0 or beyond what a count holds.
    static QString teamScore(double total);
    struct TricksText {
        QString caption;
        // Two lines, North-South then East-West.
        QString counts;
        bool operator==(const TricksText&) const = default;
    };
    static TricksText tricksText(const QVTVDeal* deal);

    // ---- Turn ----
    // The given seat is to play, but nobody on a trick of four cards: its winner, who leads next,
    // comes with the trick.
    static std::optional<qint64> seatToPlay(const QVTVDeal* deal, std::optional<qint64> seat);

    // One piece of the other table's line.
    struct Piece {
        enum class Kind { plain, bold, contract };
        Kind kind = Kind::plain;
        QString text;
        std::optional<Contract> contract;
    };
    struct OtherTableText {
        QString title;
        QList<Piece> pieces;
    };
    // tables: how many the match has; result: the other table's result for the deal shown.
    static OtherTableText otherTableText(qsizetype tables, const QVTVDeal* deal,
                                         const LiveOtherTableResult& result);
    // The pieces in plain text, a contract as its server form in brackets (for logs and tests).
    static QString describe(const QList<Piece>& pieces);

    // ---- Video ----
    // Ids from the server go into the address as they are; only these characters are let in.
    static bool isValidVideoID(const QString& videoID);
    // The table's video to show: an empty id counts as none.
    static std::optional<QString> shownVideoID(const std::optional<QString>& tableVideoID);
    static const QList<std::pair<QString, QString>>& videoParameters();
    // The embed page of the video: the base, the id, then the parameters ("?" first, "&" after).
    // None for a refused id or a base that is not http or https.
    static std::optional<QUrl>
    videoAddress(const QString& base, const QString& videoID,
                 const QList<std::pair<QString, QString>>& parameters = videoParameters());
};

} // namespace qv
