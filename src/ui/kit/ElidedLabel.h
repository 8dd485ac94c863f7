#pragma once

#include <QLabel>

namespace qv {

// One line of plain text that ends in "…" where its row leaves it too little room, rather than being
// cut mid-letter; the whole text is then in the tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // Hides QLabel::setText so the tooltip follows at once; a text set through QLabel follows
    // before it is next drawn or shown.
    void setText(const QString& text);
    // The text as the label's width shows it.
    QString shownText() const;
    // The least width a narrow row leaves it, but never more than its text: a short text keeps what
    // follows at the row's own spacing. Room for a letter and the ellipsis unless set.
    void setLeastWidth(int width);
    // As a screen's centred title: as far from both sides as the main screen's back button, lying
    // over the screen's top left corner, and the screen's help button, if any, need.
    void keepClearOf(const QWidget* screen, const QWidget* back, const QWidget* help);

    QSize minimumSizeHint() const override;

    // For labels that cannot derive from this one.
    static QString shownIn(const QLabel* label);
    static void followWidth(QLabel* label);
    static void paintShown(QLabel* label);
    static QSize leastSize(const QLabel* label, int leastWidth = -1);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_leastWidth = -1;
};

} // namespace qv
