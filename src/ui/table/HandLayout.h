#pragma once

#include "model/Contract.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVarLengthArray>

#include <array>
#include <optional>
#include <span>

namespace qv {

// Where the card views of one hand go, computed without a scene in the table's space (y up,
// angles counter-clockwise); the animator converts once. Types: 0 suit columns, 1 fan, 2..5 one
// suit zoomed (spades..diamonds), 6 in line; others lay nothing out.
class HandLayout {
public:
    HandLayout() = delete;

    // One card view as the layouts see it, in the hand's order.
    struct Card {
        qint64 color = 0;
        bool waiting = false; // waiting for a confirming click
        bool highlighted = false;
    };

    struct Input {
        qint64 position = 0; // 0 top, 1 right, 2 bottom, 3 left
        QRectF board;        // the parent's frame; its size is the space laid out
        QSizeF cardSize{212, 330};
        double scale = 1;
        QRectF tableRect;    // the table centre, y up
        QSizeF offset{0, 0}; // added to the side hands in line
        bool isBids = false;
        bool cardsVisible = false;
        bool isViewer = false;
        bool southInLine = false;
        double playedBidSize = 0;
        std::array<qint64, 4> suitOrder{0, 1, 2, 3};
        std::array<qint64, 4> seatSuitCounts{}; // the seat's hand in the deal
        qint64 seatColorCount = 0;
        std::span<const Card> cards;
    };

    struct Target {
        enum Kind : quint8 {
            Keep,  // left where it is (size and rotation may still change at once)
            Place, // centre, size and angle through the animation
            Fade,  // upright and transparent where it lies
        };
        Kind kind = Keep;
        QPointF centre;
        QSizeF size;
        qreal angle = 0;
        qreal alpha = 1;
        bool alphaAnimated = false;
        int tag = -1; // -1 keeps the tag
        bool show = false;
        bool resized = false; // Keep: size applies at once
        bool upright = false; // Keep: rotation 0 at once
    };

    struct Result {
        bool laid = false; // false: nothing changes and no completion follows
        bool resort = false;
        std::optional<QRectF> focus; // y up
        QVarLengthArray<Target, 13> cards;
    };

    static int tagBase(qint64 position) { return position == 0 || position == 2 ? 120 : 100; }

    static Result gameTable(qint64 type, const Input& in);
    static Result inLine(const Input& in);
    static Result suitColumns(const Input& in);
    static Result fan(const Input& in);
    static Result suitZoom(qint64 suit, const Input& in);
    // distance: between the table centre and the hands.
    static Result lesson(const Input& in, double distance);
    // The hand fills its box, the board.
    static Result comment(const Input& in);

    // Trump first; type 6 turns the suits round for East's contract at the sides; the fan keeps
    // the natural order in naturalWindow (between the auction and the first card, see the table).
    static std::array<qint64, 4> suitOrder(qint64 type, const std::optional<Contract>& contract,
                                           qint64 position, bool naturalWindow);
};

} // namespace qv
