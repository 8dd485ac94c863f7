#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// One line of styled text, centred vertically; the live views' text fields.
class LiveTextField : public QWidget {
    Q_OBJECT
public:
    explicit LiveTextField(QWidget* parent = nullptr);

    const AttributedText& attributedText() const { return m_text; }
    void setAttributedText(const AttributedText& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace qv
