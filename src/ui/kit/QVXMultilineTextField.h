#pragma once

#include <QLabel>
#include <QStringList>

#include <functional>

namespace qv {

// A text that wraps to the width it gets and can act as a link.
class QVXMultilineTextField : public QLabel {
    Q_OBJECT
public:
    explicit QVXMultilineTextField(QWidget* parent = nullptr);

    std::function<void()> clickHandler() const { return m_clickHandler; }
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    // The width the lines wrap at: the field's width less the 2-point inset on each side.
    int preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }

    // A text longer than the field ends its last visible line with an ellipsis, rather than being
    // cut off between two lines.
    bool truncatesLastVisibleLine() const { return m_truncatesLastVisibleLine; }
    void setTruncatesLastVisibleLine(bool on);
    // The lines as the field lays them out.
    QStringList shownLines() const;
    // The lines of `text` wrapped at word boundaries in `width`, as many as `height` holds (at least
    // one); the last one ends with "…" when more of the text follows.
    static QStringList truncatedLines(const QString& text, const QFont& font, int width, int height);
    // A field that truncates takes the height it is given instead of asking its text's.
    bool hasHeightForWidth() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_clickHandler;
    bool m_insideDeepCall = false;
    int m_preferredMaxLayoutWidth = 0;
    bool m_truncatesLastVisibleLine = false;
};

} // namespace qv
