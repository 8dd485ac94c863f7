#pragma once

#include <QColor>
#include <QTextEdit>

namespace qv {

// The lesson text under the table: read-only, selectable, with the bridge terms of the glossary
// as links. A link's target is a glossary key and is never opened; a click on it is reported.
class LessonTextView : public QTextEdit {
    Q_OBJECT
public:
    static constexpr float kFontSize = 18;

    explicit LessonTextView(QWidget* parent = nullptr);

    static QColor textColor();
    static QColor dimmedTextColor();

    // A page: suit tokens cleaned, markers applied, glossary links when asked.
    void showPage(const QString& text, bool links, Qt::Alignment alignment = Qt::AlignLeft);
    // The part already read dimmed and without links, the added part in the text colour.
    void showPageWithAddedText(const QString& read, const QString& added, bool links,
                               Qt::Alignment alignment = Qt::AlignLeft);
    // The glossary key under a point of the viewport, or empty.
    QString linkAt(const QPoint& viewportPoint) const { return anchorAt(viewportPoint); }

    QSize sizeHint() const override { return {600, 90}; }

Q_SIGNALS:
    void linkClicked(const QString& key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void append(QTextCursor& cursor, const QString& text, const QColor& color, bool links);

    QString m_pressedLink;
    QPoint m_pressedAt;
};

} // namespace qv
