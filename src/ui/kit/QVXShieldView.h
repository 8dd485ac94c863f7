#pragma once

#include <QWidget>

namespace qv {

// A clear cover that either takes the clicks on its area or lets them through to the views under it.
class QVXShieldView : public QWidget {
    Q_OBJECT
public:
    explicit QVXShieldView(QWidget* parent = nullptr);

    bool userInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_userInteractionEnabled = true;
};

} // namespace qv
