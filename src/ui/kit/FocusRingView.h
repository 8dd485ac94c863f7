#pragma once

#include <QColor>
#include <QWidget>

namespace qv {

// Container of one form field that shows a ring while the field inside holds the keyboard focus
// and a thin border otherwise. The fields report their state when they paint; before the first
// report the container has no border.
class FocusRingView : public QWidget {
    Q_OBJECT
public:
    explicit FocusRingView(QWidget* parent = nullptr);

    QColor focusRingColor() const { return m_focusRingColor; }
    void setFocusRingColor(const QColor& color) { m_focusRingColor = color; }
    qreal focusRingWidth() const { return m_focusRingWidth; }
    void setFocusRingWidth(qreal width) { m_focusRingWidth = width; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { m_borderColor = color; }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width) { m_borderWidth = width; }

    virtual void setFocused(bool focused);

    // The border in force: none until a field first reports.
    bool hasBorder() const { return m_hasBorder; }
    qreal shownBorderWidth() const { return m_shownWidth; }
    QColor shownBorderColor() const { return m_shownColor; }

    // Tells the container that is field's direct parent, if any, whether the field has the focus.
    static void reportFocus(QWidget* field, bool focused);
    // The window going to the back or front, or a popup opening or closing, moves the focus only for a
    // while: a field neither becomes first responder nor resigns for it.
    static bool isTemporaryFocusChange(Qt::FocusReason reason) {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Border;

    QColor m_focusRingColor;
    qreal m_focusRingWidth = 3;
    QColor m_borderColor;
    qreal m_borderWidth = 1;

    bool m_hasBorder = false;
    qreal m_shownWidth = 0;
    QColor m_shownColor;
    Border* m_border = nullptr;
};

} // namespace qv
