#pragma once

#include <QColor>
#include <QPushButton>

namespace qv {

// A platform push button whose title is always the localised word "Search".
class QVXSearchButton : public QPushButton {
    Q_OBJECT
public:
    explicit QVXSearchButton(QWidget* parent = nullptr);

    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);

    static QString titleText();
    // Half as opaque while pressed.
    QColor currentTitleColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_titleColor;
};

} // namespace qv
