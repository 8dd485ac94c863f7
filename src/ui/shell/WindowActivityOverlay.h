#pragma once

#include <QWidget>

namespace qv {

class QVXActivityIndicator;

// The blocking activity overlay: a light grey veil over the whole window with a spinner in the
// middle; it takes every click, wheel turn and key press while it shows.
class WindowActivityOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 90;
    static constexpr qreal kAlpha = 0.25;

    explicit WindowActivityOverlay(QWidget* parent = nullptr);

    QVXActivityIndicator* spinner() const { return m_spinner; }
    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QVXActivityIndicator* m_spinner;
};

} // namespace qv
