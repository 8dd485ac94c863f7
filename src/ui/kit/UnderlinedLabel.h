#pragma once

#include <QLabel>
#include <QLineF>

namespace qv {

// A label that draws its own underline along its lower edge.
class UnderlinedLabel : public QLabel {
    Q_OBJECT
public:
    explicit UnderlinedLabel(QWidget* parent = nullptr);

    bool underline() const { return m_underline; }
    // The owner asks for the redraw.
    void setUnderline(bool on) { m_underline = on; }
    float thickness() const { return m_thickness; }

    QLineF underlineLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_underline = false;
    float m_thickness = 2.0f;
};

} // namespace qv
