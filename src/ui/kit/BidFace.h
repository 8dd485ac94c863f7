#pragma once

#include "model/Contract.h"
#include "model/QVBid.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qv {

// What a bid picture shows and how it is painted, shared by the widget (BidViewX) and the scene
// item (BidItemX). Changing it never repaints; the wrapper does.
class BidFace {
public:
    // Where each layer goes in a view of that size, y down.
    struct Rects {
        QRectF main;
        QRectF overlay; // no-trump letters
        QRectF badge;   // doubling of a contract, lower-right quarter
        QRectF alert;   // upper-right corner, sized from the width
    };
    static Rects rectsFor(const QSizeF& size);
    static void paint(QPainter& painter, const QRectF& rect, const BidFace& face);
    // As paint, for a cell of the auction grid: its rows are 0.65 of its width apart, so the
    // picture keeps to the cell's top 0.65, in its lower form where it has one.
    static void paintRow(QPainter& painter, const QRectF& rect, const BidFace& face);
    static constexpr qreal kRowFraction = 0.65;

    void setBidAndUpdate(QVBidPtr bid);
    // Adds the alert icon for an alerted bid while the player's alert setting is on.
    void showAlertIfNeeded();
    void displayContract(const Contract& contract);
    void displayForfait();
    // None clears the main picture only.
    void displaySerie(const std::optional<QString>& serie);
    bool setNewSerie(const QString& serie);
    bool setNewSerieWhite(const QString& serie);
    void setNCImage();
    void reset();
    void lock();
    void unlock();

    QString image() const { return m_main; }
    void setImage(const QString& name) { m_main = name; }
    QString overlayImage() const { return m_overlay; }
    QString badgeImage() const { return m_badge; }
    bool alertShown() const { return m_alert; }

    // Lock state: hidden, or dimmed.
    bool isHidden() const { return m_hidden; }
    qreal alpha() const { return m_alpha; }

    QVBidPtr bid() const { return m_bid; }
    bool border() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    bool displayLargePass() const { return m_displayLargePass; }
    void setDisplayLargePass(bool large) { m_displayLargePass = large; }
    bool isLocked() const { return m_locked; }
    bool flat() const { return m_flat; }
    void setFlat(bool flat) { m_flat = flat; }
    bool largeImage() const { return m_largeImage; }
    void setLargeImage(bool large) { m_largeImage = large; }
    bool shouldAnimateBorder() const { return m_shouldAnimateBorder; }
    void setShouldAnimateBorder(bool animate) { m_shouldAnimateBorder = animate; }
    bool linHidden() const { return m_linHidden; }
    void setLinHidden(bool hidden) { m_linHidden = hidden; }
    float originalScale() const { return m_originalScale; }
    void setOriginalScale(float scale) { m_originalScale = scale; }
    quint64 index() const { return m_index; }
    void setIndex(quint64 index) { m_index = index; }

private:
    void clearOverlays();
    static void paintIn(QPainter& painter, const QRectF& rect, const BidFace& face, bool row);

    QVBidPtr m_bid;
    QString m_main;
    QString m_overlay;
    QString m_badge;
    bool m_alert = false;
    bool m_hidden = false;
    qreal m_alpha = 1.0;
    bool m_border = false;
    bool m_displayLargePass = false;
    bool m_locked = false;
    bool m_flat = true;
    bool m_largeImage = false;
    bool m_shouldAnimateBorder = true;
    bool m_linHidden = false;
    float m_originalScale = 1.0f;
    quint64 m_index = 0;
};

} // namespace qv
