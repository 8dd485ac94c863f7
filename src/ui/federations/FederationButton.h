#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace qv {

// The flat button of the federation screens: a plate of one colour with rounded corners, a white
// icon left of a white title in the federation cell font.
class FederationButton : public QAbstractButton {
    Q_OBJECT
public:
    // icon: a picture name of the federation art, tinted white; empty for none.
    FederationButton(const QString& title, const QColor& plate, const QString& icon = {},
                     QWidget* parent = nullptr);

    QColor plate() const { return m_plate; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_plate;
    QPixmap m_icon;
};

} // namespace qv
