#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace qv {

// A count in a filled circle; nothing is drawn while the count is 0 unless drawEmpty is set.
class QVXBadgeView : public QWidget {
    Q_OBJECT
public:
    // Where one paint puts the ring, the face and the text, in widget coordinates.
    struct Layout {
        bool visible = false;
        QRectF ring; // empty without a border
        QRectF face;
        QRectF textRect;
    };

    explicit QVXBadgeView(QWidget* parent = nullptr);

    qint64 number() const { return m_number; }
    // Also sets the text by the count rule.
    void setNumber(qint64 number);
    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    float borderSize() const { return m_borderSize; }
    void setBorderSize(float size);
    // Shows from the next setNumber.
    qint64 numMax() const { return m_numMax; }
    void setNumMax(qint64 numMax) { m_numMax = numMax; }
    bool drawEmpty() const { return m_drawEmpty; }
    void setDrawEmpty(bool drawEmpty);
    QFont badgeFont() const { return m_font; }

    static QString textForNumber(qint64 number, qint64 numMax);
    Layout layoutForSize(const QSizeF& size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_number = 0;
    QString m_text;
    QColor m_color = Qt::black;
    QColor m_textColor = Qt::white;
    QColor m_borderColor = Qt::white;
    float m_fontSize = 14;
    float m_borderSize = 0;
    qint64 m_numMax = 0;
    bool m_drawEmpty = false;
    QFont m_font;
};

} // namespace qv
