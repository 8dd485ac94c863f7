#pragma once

#include "ui/kit/AttributedText.h"

#include <QWidget>

namespace qv {

// One styled line or paragraph drawn from an AttributedText (text runs and inline pictures), never
// read as markup.
class AttributedTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit AttributedTextLabel(QWidget* parent = nullptr);

    const AttributedText& attributedText() const { return m_text; }
    void setAttributedText(const AttributedText& text);
    // The characters alone, pictures as object-replacement characters.
    QString text() const { return m_text.text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedText m_text;
};

} // namespace qv
