#pragma once

#include <QLabel>

namespace qv {

// One line of plain text that gives way to its neighbours: drawn cut short with an ellipsis where it
// has no room for the whole, its text kept whole.
class LiveElidedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
public:
    explicit LiveElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
