#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace qv {

// A two-picture toggle, used as a check box or a radio button.
class QVXCheckToggleButton : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(QVXCheckToggleButton*)>;

    // "radio-on" and "radio-off" until other pictures are set.
    explicit QVXCheckToggleButton(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    // Without the handler.
    void setInitialState(bool on) { setOn(on); }
    QPixmap onImage() const { return m_onImage; }
    void setOnImage(const QPixmap& image);
    QPixmap offImage() const { return m_offImage; }
    void setOffImage(const QPixmap& image);
    QPixmap shownImage() const { return m_on ? m_onImage : m_offImage; }
    // Called after each click.
    Handler handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_on = false;
    QPixmap m_onImage;
    QPixmap m_offImage;
    Handler m_handler;
};

} // namespace qv
