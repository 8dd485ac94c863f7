#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// One centred styled line (a result and its smaller unit) in a list cell.
class ResultFigureLabel : public QWidget {
    Q_OBJECT
public:
    explicit ResultFigureLabel(QWidget* parent = nullptr);

    void setAttributedText(const AttributedText& text);
    const AttributedText& attributedText() const { return m_text; }
    QString text() const { return m_text.text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace qv
