#pragma once

#include <QTextEdit>

namespace qv {

// Multi-line field that shows its focus on the FocusRingView it sits in and draws a centred grey
// placeholder while its text is blank.
class FocusRingTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit FocusRingTextView(QWidget* parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder) { m_placeholder = placeholder; }

    virtual void updateFocusRing(bool focused);
    // Where the placeholder of the given size goes in a view of the given size.
    static QRectF placeholderRect(const QSizeF& view, const QSizeF& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_placeholder;
};

} // namespace qv
