#pragma once

#include <QWidget>

#include <functional>

namespace qv {

// Makes an area of a layout clickable: runs its handler on a click unless disabled; the click
// goes no further.
class QVXClickView : public QWidget {
    Q_OBJECT
public:
    explicit QVXClickView(QWidget* parent = nullptr);

    bool disable() const { return m_disable; }
    void setDisable(bool disable) { m_disable = disable; }
    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_disable = false;
    std::function<void()> m_handler;
};

} // namespace qv
