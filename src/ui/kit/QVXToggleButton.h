#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace qv {

// An on/off button whose title ends in a ballot box, ticked when on. Outlined in its tint, filled
// with it when on, washed with it while pressed. Drawn with y growing downwards.
class QVXToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    using Handler = std::function<void(QVXToggleButton*)>;

    explicit QVXToggleButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Shown from the next setSelected.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& title) { m_titleStr = title; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    bool isSelected() const { return m_isSelected; }
    // Does not rebuild the title; setSelected does.
    void setIsSelected(bool selected) { m_isSelected = selected; }
    void setSelected(bool selected);
    int cornerRadius() const { return m_cornerRadius; }
    // 0 draws with 4.
    void setCornerRadius(int radius);
    float borderThickness() const { return m_borderThickness; }
    // Replaces the button's own click: called after each toggle by the user.
    Handler handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    void updateTitle();
    // The outline, inset by half the border thickness.
    QRectF outlineRect() const;
    // Where the title starts, from its size in the font.
    QPointF titlePoint() const;
    QColor titleColor() const { return m_isSelected ? m_textColor : m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    QString m_titleStr;
    QColor m_textColor = Qt::white;
    bool m_isSelected = false;
    int m_cornerRadius = 4;
    float m_borderThickness = 1.0f;
    Handler m_handler;
};

} // namespace qv
