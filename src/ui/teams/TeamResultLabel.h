#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// A result drawn from its attributed text, centred, in the cells of the championship lists.
class TeamResultLabel : public QWidget {
    Q_OBJECT
public:
    explicit TeamResultLabel(QWidget* parent = nullptr);

    const AttributedText& text() const { return m_text; }
    void setText(const AttributedText& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace qv
