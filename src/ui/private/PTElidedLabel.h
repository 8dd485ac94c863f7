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

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
