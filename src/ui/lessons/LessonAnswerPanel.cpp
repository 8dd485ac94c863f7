/*
 * Fills a sideways scrolling area with one button per answer, rebuilt whole at each setChoices. A
 * click or its shortcut key hands the button's index to the caller's function, unless a popup is
 * up. heightFor tells the layout around it when the scroll bar needs extra room.
 */
#include "ui/lessons/LessonAnswerPanel.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QKeySequence>

namespace qv {

LessonAnswerPanel::LessonAnswerPanel(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setMinimumHeight(kHeight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* scroller = new QVXScroller(Qt::Horizontal, this);
    scroller->setColor(QColor(Qt::white));
    setHorizontalScrollBar(scroller);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
}

void LessonAnswerPanel::setChoices(const QList<LessonAnswerChoice>& choices,
                                   std::function<void(qint64 tag)> chosen) {
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kGap, 0, 0, 0);
    row->setSpacing(kGap);
    // This stretch and the one after the buttons share the spare width equally, which centres the
    // row; when the buttons do not fit, both shrink to nothing.
    row->addStretch(1);
    // The old buttons belong to the old content, which setWidget deletes below, so the list must
    // let go of them.
    m_buttons.clear();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* button = new QVXRoundedButton(QRect(0, 0, 100, kHeight), content);
        button->setColor(QVColors::lightBackground());
        button->setTitleColor(QVColors::textOnBackground());
        button->setFont(UIDefs::boldFontOfSize(18));
        button->setTextIsCentered(true);
        button->setTitle(choices.at(i).title);
        button->setShortcut(QKeySequence(choices.at(i).key));
        button->titleAutoWidthWithPadding(20);
        button->setFixedHeight(kHeight);
        const qint64 tag = i;
        button->setClickHandler([chosen, tag](QVXRoundedButton*) {
            // The keys reach the buttons through a popup over the lesson, which a click cannot.
            if (chosen && !QVXMainWindowController::wController().popupShown())
                chosen(tag);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    setWidget(content);
    // The panel has no background of its own: the white panel under the text shows through.
    content->setAutoFillBackground(false);
}

// With buttons asking for 640, a width of 600 gives 50 plus the bar's height, and a width of 640
// gives 50. Before the first setChoices there is no content, and the plain height is returned.
int LessonAnswerPanel::heightFor(int width) const {
    const QWidget* content = widget();
    if (!content || content->sizeHint().width() <= width)
        return kHeight;
    return kHeight + horizontalScrollBar()->sizeHint().height();
}

} // namespace qv
