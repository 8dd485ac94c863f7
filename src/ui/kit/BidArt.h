#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace qv {

class Contract;

// Our own pictures of calls, contracts and series badges, drawn with QPainter at any size: the
// bids "1C".."7N", "X", "XX" and the localised pass and no-trump pictures, each in a flat family
// ("fl_" in front) and a plain one; "forfait", "icon-alerte" and every series code with its large
// ("B") and small ("S") forms.
class BidArt {
public:
    BidArt() = delete;

    // What a bid view shows: a main picture, an overlay over the whole frame (no trump) and a
    // badge in the lower-right quarter (doubled contract). Empty names show nothing.
    struct Layers {
        QString main;
        QString overlay;
        QString badge;
    };

    static QStringList names();
    // The name of the auction grid's lower form of a plain call's picture or overlay (its rows are
    // closer than a cell is wide); only calls have one.
    static QString rowName(const QString& name);
    // The name of the form of a contract's picture or overlay drawn under a doubling badge, its
    // strain moved clear of the badge; only contracts have one.
    static QString doubledName(const QString& name);
    // The drawing's own size in points; an invalid size for an unknown name.
    static QSize naturalSize(const QString& name);
    // False, drawing nothing, for an unknown name.
    static bool draw(QPainter& painter, const QRectF& rect, const QString& name);

    // Picture name of a call; absent for a strain-5 value other than 7, 8, 9 or an unknown strain.
    static std::optional<QString> imageNameForBid(qint64 value, qint64 color, bool border, bool largePass);
    static Layers layersForBid(qint64 value, qint64 color, bool border, bool largePass);
    // A contract with strain or level -1 shows the forfeit.
    static Layers layersForContract(const Contract& contract, bool border);
    static QRectF badgeRect(const QRectF& frame);

    // The flat picture of a contract with its doubling badge; null when it shows nothing.
    static QPixmap imageForContract(const Contract& contract, const QSizeF& size);
    // The small series badge of a code; null for an unknown code. At 48 x 48 the stored picture.
    static QPixmap imageForSerie(const QString& serie, const QSizeF& size);
};

} // namespace qv
