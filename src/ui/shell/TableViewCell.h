#pragma once

#include "records/QVMessage.h"
#include "ui/kit/AttributedText.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace qv {

// One row of the notifications list: the coloured band, the icon, the text, the date and, for a
// message with an action, the arrow; a one-point line along its bottom.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextInset = 102;
    static constexpr int kMinHeight = 65;

    explicit TableViewCell(QWidget* parent = nullptr);

    void setBand(const QColor& color) { m_band = color; }
    QColor band() const { return m_band.isValid() ? m_band : defaultBand(); }
    static QColor defaultBand();
    void setIcon(const QPixmap& icon) { m_icon = icon; }
    void setText(const AttributedText& text) { m_text = text; }
    void setDate(const QString& date) { m_date = date; }
    void setShowArrow(bool show) { m_showArrow = show; }
    bool showsArrow() const { return m_showArrow; }
    const AttributedText& text() const { return m_text; }
    QString date() const { return m_date; }

    // Text height at the list's width with room for the date under it, at least 65.
    static int heightFor(const AttributedText& text, int width);
    // Where a row draws its icon, on its band.
    static QRect iconArea();
    // Where a row of that size draws its text and its date.
    static QRectF textArea(const QSize& size);
    static QRectF dateArea(const QSize& size);
    QSize sizeHint() const override { return {500, kMinHeight}; }

    // The parts every notification row draws: white ground, band and icon; the row's arrow.
    static void paintGround(QPainter& p, const QRect& rect, const QColor& band, const QPixmap& icon);
    static void paintArrow(QPainter& p, const QRect& rect);
    // The date in white on a tab of the band's colour, at the left of area.
    static void paintDate(QPainter& p, const QRectF& area, const QString& date, const QColor& band);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_band;
    QPixmap m_icon;
    AttributedText m_text;
    QString m_date;
    bool m_showArrow = false;
};

} // namespace qv
