#pragma once

#include <QPushButton>

namespace qv {

// A push button whose natural size is the style's enlarged by fixed amounts (each added once).
class PaddedButton : public QPushButton {
    Q_OBJECT
public:
    explicit PaddedButton(QWidget* parent = nullptr);

    double horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(double padding);
    double verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(double padding);

    QSize sizeHint() const override;

private:
    double m_horizontalPadding = 0;
    double m_verticalPadding = 0;
};

} // namespace qv
