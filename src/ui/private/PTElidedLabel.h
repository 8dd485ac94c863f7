#pragma once

#include <QLabel>

namespace qv {

// A one-line plain text that ends in "…" when its row leaves it less than its width, rather than
// being cut mid-word. text() stays the whole text.
class PTElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit PTElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The least width a narrow row leaves it, but never more than its text: a short text keeps
    // what follows at the row's own spacing.
    void setLeastWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_leastWidth = 0;
};

} // namespace qv
