#pragma once

#include <QProxyStyle>

namespace qv {

// The client's style: Fusion, with every scroll bar drawn as QVXScroller draws its own, a thin
// knob without a track. Fusion's track is darker than its knob, so on the client's white screens
// the track read as a knob standing at the wrong end of the list.
class QVXScrollerStyle : public QProxyStyle {
    Q_OBJECT
public:
    QVXScrollerStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // The menu bar's and tool bars' overflow arrows are read when first drawn: every menu bar asks for
    // one when it is made, and reading it loads the decoders of every image format.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace qv
