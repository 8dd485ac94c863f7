#pragma once

#include <QWidget>

namespace qv {

// A thin framed band between the blocks of the championship lists.
class QVXTeamSeparatorCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamSeparatorCell(QWidget* parent = nullptr);

    QWidget* separator() const { return m_separator; }

    QSize sizeHint() const override { return {400, 10}; }

private:
    QWidget* m_separator = nullptr;
};

} // namespace qv
