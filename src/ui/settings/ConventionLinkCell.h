#pragma once

#include "ui/settings/ConventionCell.h"

class QLabel;

namespace qv {

// A row that leads further: a text and a picture (the groups list's "ConvGroupCell" with a chevron at
// the right, the conventions menu's "ConventionMenuCell" with an icon at the left).
class ConventionLinkCell : public ConventionCell {
    Q_OBJECT
public:
    enum class ImageSide { Left, Right };

    ConventionLinkCell(const QString& text, const QString& image, ImageSide side, QWidget* parent = nullptr);

    QLabel* textField() const { return m_text; }
    QLabel* imageView() const { return m_image; }
    QString imageName() const { return m_imageName; }

    QSize sizeHint() const override { return {300, 48}; }

private:
    QLabel* m_text;
    QLabel* m_image;
    QString m_imageName;
};

} // namespace qv
