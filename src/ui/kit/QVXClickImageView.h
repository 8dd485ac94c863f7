/*
 * Adds one replaceable press handler to a scaled picture; setting it drops the former one, and an
 * empty one leaves a press without effect.
 */
#pragma once

#include "ui/kit/ScaledImageView.h"

#include <functional>

namespace qv {

// A picture that reports clicks.
class QVXClickImageView : public ScaledImageView {
    Q_OBJECT
public:
    explicit QVXClickImageView(QWidget* parent = nullptr);

    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_handler;
};

} // namespace qv
