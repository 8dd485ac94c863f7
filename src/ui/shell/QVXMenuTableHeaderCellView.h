#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace qv {

// A section header of the menu: its title in upper case.
class QVXMenuTableHeaderCellView : public QWidget {
    Q_OBJECT
public:
    explicit QVXMenuTableHeaderCellView(QWidget* parent = nullptr);

    double separatorLeftMargin = 0;
    double separatorRigthMargin = 0;
    bool hideSeparator = false;
    QColor separatorColor;

    QLabel* textField() const { return m_text; }
    QSize sizeHint() const override { return {230, 65}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
};

} // namespace qv
