#pragma once

#include "lessons/LessonStage.h"

#include <QList>
#include <QScrollArea>

#include <functional>

namespace qv {

class QVXRoundedButton;

// The row of answer buttons under the lesson text: fitted buttons 10 points apart, centred, that
// scroll sideways when they do not fit. The keys 1, 2, ... choose them.
class LessonAnswerPanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kGap = 10;

    explicit LessonAnswerPanel(QWidget* parent = nullptr);

    // Replaces the buttons; chosen gets the tag (index) of the clicked one.
    void setChoices(const QList<LessonAnswerChoice>& choices, std::function<void(qint64 tag)> chosen);
    const QList<QVXRoundedButton*>& buttons() const { return m_buttons; }
    // The panel's height at a width: the buttons' row, and below it the sideways bar when they do
    // not fit.
    int heightFor(int width) const;

    QSize sizeHint() const override { return {600, kHeight}; }

private:
    QList<QVXRoundedButton*> m_buttons;
};

} // namespace qv
