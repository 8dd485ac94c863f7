/*
 * Paints the pictures of the auction in code and chooses which of them stand for a call or a
 * contract. A table built on first use maps a picture name to its natural size and a closure that
 * draws it; names, naturalSize and draw read that table. The other functions turn call and
 * contract numbers into such names, in up to three layers: tile, strain letters and doubling
 * badge. Both sides meet only in the name, so its spelling, prefixes included, has to change in
 * both together.
 */
#include "ui/kit/BidArt.h"

#include "model/BridgeHelper.h"
#include "model/Contract.h"
#include "platform/Localization.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PaintedArtTable.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

using Draw = std::function<void(QPainter&)>; // draws in a box of the natural size

struct Art {
    QSize size;
    Draw draw;
};

// Prefixes stack in a fixed order, doubled before flat: the flat three of hearts that goes under a
// doubling badge is x_fl_3H. The row prefix has no flat or doubled form.
const QString kFlat = QStringLiteral("fl_");
const QColor kInk(34, 38, 46);
const QColor kPassGreen(38, 140, 72);
const QColor kDoubleRed(206, 38, 44);
const QColor kRedoubleBlue(32, 96, 196);
// The position of a letter is the strain number used throughout: 0 for clubs up to 3 for spades,
// and 4 for N, which has no suit shape.
const char kStrainLetters[] = "CDHSN";

// Filled text fitted into box, keeping its proportions, centred.
QPainterPath fittedText(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    // The font size cancels out; only the letter shapes count. A path of 40 by 20 in a box of 10
    // by 18 gets the smaller of 0.25 and 0.9 and comes out 10 by 5. The text must have an outline,
    // as its bounds are divisors.
    const qreal s = qMin(box.width() / b.width(), box.height() / b.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// The tile under every call: flat is one quiet colour, plain is raised with a rim.
void tile(QPainter& p, const QSizeF& size, const QColor& color, bool flat) {
    // The inset holds the outline inside the tile: half of the widest pen is 0.6, less than 0.75.
    // The corner radius follows the shorter side, so it is 5.76 at 36 by 36 and at 96 by 36, and
    // 3.52 at 36 by 22.
    const QRectF r(0.75, 0.75, size.width() - 1.5, size.height() - 1.5);
    const qreal radius = qMin(size.width(), size.height()) * 0.16;
    if (flat) {
        p.setPen(QPen(color.darker(112), 1));
        p.setBrush(color);
        p.drawRoundedRect(r, radius, radius);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(108));
    g.setColorAt(1, color.darker(106));
    p.setPen(QPen(color.darker(150), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.2), QPointF(r.right() - radius, r.top() + 1.2));
}

QColor bidTileColor(bool flat) {
    return flat ? QColor(246, 247, 250) : QColor(252, 252, 253);
}

// Strain 0..3 in call order to the card art's suit order.
int cardSuit(int strain) {
    // Indexed by strain: clubs 0 gives 2, diamonds 1 gives 3, hearts 2 gives 1, spades 3 gives 0.
    // Strain 4 has no entry, so contractBid returns before it gets here.
    static const int suits[] = {2, 3, 1, 0};
    return suits[strain];
}

// The auction grid's rows are 0.65 of a cell's width apart; its pictures are this much lower than
// wide, so that a hair is left between rows. Their marks sit as high up as in the square ones.
constexpr qreal kRowHeight = 22;
const QString kRow = QStringLiteral("row_");

// A call's marks are laid out in a 36 x 36 box; in a lower tile they keep their centre.
void centreMarks(QPainter& p, qreal height) {
    // At height 22 the shift is (22 - 36) / 2 = -7, which takes the middle of the marks from 18 to
    // 11. It moves the painter for whatever is drawn later, so contractBid draws the tile before
    // calling it.
    p.translate(0, (height - 36) / 2);
}

// A doubled contract's strain stands in the upper right, clear of the doubling badge below it.
const QString kDoubled = QStringLiteral("x_");

void contractBid(QPainter& p, int level, int strain, bool flat, qreal height = 36, bool doubled = false) {
    tile(p, QSizeF(36, height), bidTileColor(flat), flat);
    centreMarks(p, height);
    const QFont font = UIDefs::boldFontOfSize(40);
    if (strain == 4) {
        // The localised letters come as an overlay; the digit stays left of them.
        p.fillPath(fittedText(QString::number(level), font, QRectF(4.5, 9, 10, 18)), kInk);
        return;
    }
    p.fillPath(fittedText(QString::number(level), font, QRectF(4.5, 9, 11, 18)), kInk);
    p.fillPath(
        CardArt::suitPath(cardSuit(strain), doubled ? QRectF(18.5, 3, 14, 14.5) : QRectF(17, 9.5, 15.5, 17)),
        CardArt::suitColor(cardSuit(strain), CardArt::Variant::TwoColours));
}

// Paints letters only, so it can lie over the tile of strain 4, and shifts the painter as
// contractBid does to match that tile's height. The word is looked up when the picture is drawn,
// not when the table is built.
void ntOverlay(QPainter& p, qreal height = 36, bool doubled = false) {
    centreMarks(p, height);
    p.fillPath(fittedText(L(QStringLiteral("SA")), UIDefs::boldFontOfSize(40),
                          doubled ? QRectF(16, 3.5, 17.5, 13) : QRectF(16, 10.5, 17.5, 15)),
               QColor(24, 70, 150));
}

// The text box is written for a height of 36 and moves with the tile's height: the pass word's 13
// to 23 becomes 6 to 16 on a row tile of 22.
void wordTile(QPainter& p, const QSizeF& size, const QString& word, const QColor& color, bool flat,
              const QRectF& textBox) {
    tile(p, size, color, flat);
    p.fillPath(fittedText(word, UIDefs::boldFontOfSize(40), textBox.translated(0, (size.height() - 36) / 2)),
               Qt::white);
}

void forfeit(QPainter& p) {
    tile(p, QSizeF(36, 36), QColor(150, 156, 166), true);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(18, 18), 9.5, 9.5);
    p.drawLine(QPointF(11.5, 24.5), QPointF(24.5, 11.5));
}

void alertIcon(QPainter& p) {
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(QColor(240, 140, 20));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 5.5), QPointF(10, 11));
    p.drawPoint(QPointF(10, 14.5));
}

void ntIcon(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 70, 150));
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 15), 3.5, 3.5);
    p.fillPath(fittedText(L(QStringLiteral("SA")), UIDefs::boldFontOfSize(40), QRectF(4, 3.5, 16, 9)),
               Qt::white);
}

// Series colours climb from the newest levels to the top one.
QColor serieColor(int index) {
    // The tests run upward and each bound is inclusive: 7 is still green, 8 is blue. The index is
    // a place in BridgeHelper's list, so reordering that list moves the colours; 24 and above end
    // in near-black.
    if (index <= 1)
        return QColor(0, 150, 136);
    if (index <= 7)
        return QColor(67, 160, 71);
    if (index <= 13)
        return QColor(30, 136, 229);
    if (index <= 17)
        return QColor(126, 87, 194);
    if (index <= 21)
        return QColor(219, 60, 56);
    if (index <= 23)
        return QColor(240, 124, 0);
    return QColor(33, 33, 38);
}

void serieBadge(QPainter& p, int index, qreal side) {
    p.scale(side / 64.0, side / 64.0);
    const QColor color = serieColor(index);
    const bool top = index == 24;
    const QColor rim = top ? QColor(214, 178, 72) : QColor(255, 255, 255);
    QRadialGradient g(QPointF(26, 22), 40);
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(140));
    p.drawEllipse(QRectF(1, 1, 62, 62));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    p.setPen(QPen(rim, top ? 2.6 : 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7, 7, 50, 50));

    const QString code = BridgeHelper::serieNames().at(index);
    const QString text = BridgeHelper::stringForSerie(code).value_or(QString());
    const bool reserve = code.endsWith(QLatin1Char('R'));
    const QString main = reserve ? text.section(QLatin1Char(' '), 0, 0) : text;
    const QColor ink = top ? rim : QColor(Qt::white);
    const QFont font = UIDefs::boldFontOfSize(40);
    // One character gets a box 16 wide and two get 28, both 26 high; longer texts go into a lower,
    // wider box of 38 by 16. Each box is centred on the badge's middle at (32, 32).
    if (main.size() <= 2) {
        const qreal w = main.size() == 1 ? 16 : 28;
        p.fillPath(fittedText(main, font, QRectF(32 - w / 2, 19, w, 26)), ink);
    } else {
        p.fillPath(fittedText(main, font, QRectF(13, 24, 38, 16)), ink);
    }
    if (reserve) {
        // The reserve mark sits on the rim, clear of the level's digits.
        p.setPen(QPen(color.darker(140), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(50, 50), 11, 11);
        p.fillPath(fittedText(QStringLiteral("R"), font, QRectF(45.5, 45, 9, 10)), color.darker(115));
    }
}

// Built once, at the first call, and kept for the life of the program, so the returned reference
// stays valid. Building stores sizes and closures; fonts and translated words are fetched when a
// picture is painted.
const QHash<QString, Art>& arts() {
    static const QHash<QString, Art> table = [] {
        QHash<QString, Art> t;
        const QSize bidSize(36, 36);
        for (bool flat : {true, false}) {
            const QString prefix = flat ? kFlat : QString();
            for (int level = 1; level <= 7; ++level) {
                for (int strain = 0; strain < 5; ++strain) {
                    // Level 3, strain 2 and the flat prefix give fl_3H, and x_fl_3H for the
                    // doubled form. The closures copy level, strain and flat, since the loop
                    // variables are gone when a picture is painted.
                    const QString name =
                        prefix + QString::number(level) + QLatin1Char(kStrainLetters[strain]);
                    t.insert(name, {bidSize, [=](QPainter& p) { contractBid(p, level, strain, flat); }});
                    t.insert(kDoubled + name,
                             {bidSize, [=](QPainter& p) { contractBid(p, level, strain, flat, 36, true); }});
                }
            }
            t.insert(prefix + QStringLiteral("X"), {bidSize, [=](QPainter& p) {
                                                        wordTile(p, bidSize, QStringLiteral("X"), kDoubleRed,
                                                                 flat, QRectF(10, 10, 16, 16));
                                                    }});
            t.insert(prefix + QStringLiteral("XX"), {bidSize, [=](QPainter& p) {
                                                         wordTile(p, bidSize, QStringLiteral("XX"),
                                                                  kRedoubleBlue, flat, QRectF(5, 11, 26, 14));
                                                     }});
            t.insert(prefix + QStringLiteral("pass"), {bidSize, [=](QPainter& p) {
                                                           wordTile(p, bidSize, QStringLiteral("Pass"),
                                                                    kPassGreen, flat, QRectF(4, 13, 28, 10));
                                                       }});
            t.insert(prefix + QStringLiteral("pass_large"), {QSize(96, 36), [=](QPainter& p) {
                                                                 wordTile(p, QSizeF(96, 36),
                                                                          QStringLiteral("Pass"), kPassGreen,
                                                                          flat, QRectF(20, 9, 56, 18));
                                                             }});
            t.insert(prefix + QStringLiteral("overlay_NT"), {bidSize, [](QPainter& p) { ntOverlay(p); }});
            t.insert(kDoubled + prefix + QStringLiteral("overlay_NT"),
                     {bidSize, [](QPainter& p) { ntOverlay(p, 36, true); }});
        }
        // The auction grid shows the plain calls only.
        const QSize rowSize(36, int(kRowHeight));
        for (int level = 1; level <= 7; ++level)
            for (int strain = 0; strain < 5; ++strain)
                t.insert(kRow + QString::number(level) + QLatin1Char(kStrainLetters[strain]),
                         {rowSize, [=](QPainter& p) { contractBid(p, level, strain, false, kRowHeight); }});
        struct Word {
            QString name;
            QString text;
            QColor color;
            QRectF box;
        };
        const Word words[] = {
            {QStringLiteral("X"), QStringLiteral("X"), kDoubleRed, QRectF(10, 10, 16, 16)},
            {QStringLiteral("XX"), QStringLiteral("XX"), kRedoubleBlue, QRectF(5, 11, 26, 14)},
            {QStringLiteral("pass"), QStringLiteral("Pass"), kPassGreen, QRectF(4, 13, 28, 10)}};
        for (const Word& word : words)
            t.insert(kRow + word.name, {rowSize, [word](QPainter& p) {
                                            wordTile(p, QSizeF(36, kRowHeight), word.text, word.color, false,
                                                     word.box);
                                        }});
        t.insert(kRow + QStringLiteral("overlay_NT"),
                 {rowSize, [](QPainter& p) { ntOverlay(p, kRowHeight); }});
        t.insert(QStringLiteral("icon_NT"), {QSize(24, 16), [](QPainter& p) { ntIcon(p); }});
        t.insert(QStringLiteral("forfait"), {QSize(36, 36), [](QPainter& p) { forfeit(p); }});
        t.insert(QStringLiteral("icon-alerte"), {QSize(20, 20), [](QPainter& p) { alertIcon(p); }});
        const QStringList& series = BridgeHelper::serieNames();
        // Each series gives three names: the bare code at 64, with B at 96 and with S at 48. The
        // index travels into serieBadge, where it picks both colour and text.
        for (int i = 0; i < series.size(); ++i) {
            const std::pair<QString, int> forms[] = {
                {QString(), 64}, {QStringLiteral("B"), 96}, {QStringLiteral("S"), 48}};
            for (const auto& form : forms) {
                const int side = form.second;
                t.insert(series.at(i) + form.first,
                         {QSize(side, side), [i, side](QPainter& p) { serieBadge(p, i, side); }});
            }
        }
        return t;
    }();
    return table;
}

QRectF fitted(const QSizeF& picture, const QRectF& frame) {
    const QSizeF s = picture.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.topLeft(), s);
}

} // namespace

QStringList BidArt::names() {
    return PaintedArtTable::names(arts());
}

QSize BidArt::naturalSize(const QString& name) {
    return PaintedArtTable::naturalSize(arts(), name);
}

bool BidArt::draw(QPainter& painter, const QRectF& rect, const QString& name) {
    return PaintedArtTable::draw(arts(), painter, rect, name);
}

QString BidArt::rowName(const QString& name) {
    return kRow + name;
}

QString BidArt::doubledName(const QString& name) {
    return kDoubled + name;
}

// Colours 0 to 4 are strains and take values 0 to 6, one below the level; colour 5 holds pass,
// double and redouble at 7, 8 and 9. Anything else gives none. Value 2 with colour 3 is 3S with a
// border and fl_3S without. The range checks also keep the index into the strain letters in
// bounds.
std::optional<QString> BidArt::imageNameForBid(qint64 value, qint64 color, bool border, bool largePass) {
    QString name;
    if (color >= 0 && color <= 4) {
        if (value < 0 || value > 6)
            return std::nullopt;
        name = QString::number(value + 1) + QLatin1Char(kStrainLetters[color]);
    } else if (color == 5) {
        // The translation supplies a picture name here, not a word to show, so a language can
        // point to its own pass picture; the flat prefix is added afterwards.
        if (value == 7)
            name = L(largePass ? QStringLiteral("bid_pass_large") : QStringLiteral("bid_pass"),
                     QStringLiteral("LocalizedHelpers"));
        else if (value == 8)
            name = QStringLiteral("X");
        else if (value == 9)
            name = QStringLiteral("XX");
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return border ? name : kFlat + name;
}

BidArt::Layers BidArt::layersForBid(qint64 value, qint64 color, bool border, bool largePass) {
    Layers layers;
    layers.main = imageNameForBid(value, color, border, largePass).value_or(QString());
    // The strain letters depend on the language, so the overlay name comes from the translation
    // too. It takes the same prefix as the tile and is left out when the call itself has no
    // picture.
    if (color == 4 && !layers.main.isEmpty()) {
        const QString overlay = L(QStringLiteral("bid_SA"), QStringLiteral("LocalizedHelpers"));
        layers.overlay = border ? overlay : kFlat + overlay;
    }
    return layers;
}

BidArt::Layers BidArt::layersForContract(const Contract& contract, bool border) {
    if (contract.color() == -1 || contract.value() == -1)
        return {QStringLiteral("forfait"), {}, {}};
    Layers layers = layersForBid(contract.value(), contract.color(), border, false);
    // 1 gives the X badge, anything higher XX, zero or less none. The badge name has no flat
    // prefix, so it is raised even on a flat tile.
    if (contract.contreSurcontre() >= 1)
        layers.badge = contract.contreSurcontre() == 1 ? QStringLiteral("X") : QStringLiteral("XX");
    return layers;
}

// The lower right quarter: a frame of 36 by 36 gives a box of 18 by 18 at (18, 18). On a doubled
// tile the suit ends at 17.5 and the letters at 16.5, so both stay above it.
QRectF BidArt::badgeRect(const QRectF& frame) {
    return QRectF(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2, frame.width() / 2,
                  frame.height() / 2);
}

QPixmap BidArt::imageForContract(const Contract& contract, const QSizeF& size) {
    const Layers layers = layersForContract(contract, false);
    if (layers.main.isEmpty() || size.isEmpty())
        return {};
    // The size is in logical units: 24 by 24 at ratio 2 makes 48 by 48 pixels. The ratio is set
    // before the painter opens, so the drawing below stays in logical units. Without a GUI
    // application the ratio is 1.
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap out((size * dpr).toSize());
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), size);
    const auto layer = [&](const QString& name, const QRectF& box) {
        if (name.isEmpty() || !ImageRegistry::contains(name))
            return;
        draw(p, fitted(ImageRegistry::naturalSize(name), box), name);
    };
    // With a badge, tile and letters switch to the forms whose strain is moved up out of the
    // badge's quarter, if such a form is registered.
    const auto withBadge = [&](const QString& name) {
        const QString doubled = doubledName(name);
        return !layers.badge.isEmpty() && ImageRegistry::contains(doubled) ? doubled : name;
    };
    layer(withBadge(layers.main), frame);
    layer(withBadge(layers.overlay), frame);
    layer(layers.badge, badgeRect(frame));
    return out;
}

QPixmap BidArt::imageForSerie(const QString& serie, const QSizeF& size) {
    const std::optional<QString> name = BridgeHelper::smallImageNameForSerie(serie);
    if (!name || !ImageRegistry::contains(*name))
        return {};
    // At this size the registry's picture is returned as it is, without asking for another size.
    if (size == QSizeF(48, 48))
        return ImageRegistry::named(*name);
    return ImageRegistry::named(*name, size);
}

} // namespace qv
