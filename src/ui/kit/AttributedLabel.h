#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// A styled text wrapped to its width; not editable, not selectable.
class AttributedLabel : public QWidget {
    Q_OBJECT
public:
    explicit AttributedLabel(QWidget* parent = nullptr);

    const AttributedText& text() const { return m_text; }
    void setText(const AttributedText& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace qv
