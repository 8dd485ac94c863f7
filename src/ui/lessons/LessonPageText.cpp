/*
 * Hands the parent to AttributedLabel and adds no behaviour of its own.
 */
#include "ui/lessons/LessonPageText.h"

namespace qv {

LessonPageText::LessonPageText(QWidget* parent)
    : AttributedLabel(parent) {}

} // namespace qv
