#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// One line telling that a list is empty; the screen may put its own text in the label.
class QVXPTNoResultCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXPTNoResultCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    QSize sizeHint() const override { return {600, 50}; }

private:
    QLabel* m_label;
};

} // namespace qv
