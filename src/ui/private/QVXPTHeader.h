#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

// The band in the private tournaments' colour at the top of the creation screen.
class QVXPTHeader : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPTHeader(QWidget* parent = nullptr);

    QLabel* bg() const { return m_bg; }
    QLabel* icon() const { return m_icon; }
    QColor background() const;

    QSize sizeHint() const override { return {600, 80}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_bg = nullptr;
    QLabel* m_icon = nullptr;
};

} // namespace qv
