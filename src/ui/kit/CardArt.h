#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace qv {

// Our own playing-card artwork, drawn with QPainter at any size. Suits run S 0, H 1, C 2, D 3 and
// ranks 0..12 are two to ace, as in the card model.
class CardArt {
public:
    CardArt() = delete;

    enum class Variant { TwoColours, FourColours, LargeSymbols };

    struct Face {
        int rank = 0;
        int suit = 0;
        bool french = true; // court letters R, D, V instead of K, Q, J
        Variant variant = Variant::TwoColours;
    };

    static constexpr int kBackCount = 10;

    // "AS-fr-2c", "TD-us-4c", "QH-fr-2g"; nothing for any other text ("-4c" exists only for clubs
    // and diamonds).
    static std::optional<Face> parseFaceName(const QString& name);
    static QString faceName(const Face& face);
    // 1..10 for "back-1".."back-10" and for the picker names ("vintageback"..."classicback").
    static std::optional<int> parseBackName(const QString& name);
    static QString backPickerName(int design);

    // Makes the shapes every card shares (the ranks' letters, the suits) on the calling thread, so
    // that threads drawing cards afterwards neither wait for them nor load the font themselves.
    static void prepareShapes();

    static void drawFace(QPainter& painter, const QRectF& rect, const Face& face);
    static void drawBack(QPainter& painter, const QRectF& rect, int design);

    // A suit symbol filling rect (keeping its proportions), in the unit square when rect is empty.
    static QPainterPath suitPath(int suit, const QRectF& rect = QRectF(0, 0, 1, 1));
    static QColor suitColor(int suit, Variant variant);
    // The rank as printed in the corner: "2".."10", then J Q K A, or V D R A for French courts.
    static QString rankText(int rank, bool french);
};

} // namespace qv
