#pragma once

#include "ui/kit/AttributedLabel.h"

namespace qv {

// A styled paragraph of a lesson page, wrapped to its width; not editable, not selectable.
class LessonPageText : public AttributedLabel {
    Q_OBJECT
public:
    explicit LessonPageText(QWidget* parent = nullptr);
};

} // namespace qv
