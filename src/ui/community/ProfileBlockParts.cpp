/*
 * Builds the common pieces of the profile blocks so that they share margins, fonts and colours. A
 * block starts with frame, which returns the column that its lines and separators are added to.
 * Separators have no colour of their own until paint is called with them. The widgets get the
 * given block or view as their parent, which then owns them.
 */
#include "ui/community/ProfileBlockParts.h"

#include "ui/community/ProfileBlockArt.h"
#include "ui/community/ProfileBlockViewController.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVBoxLayout* ProfileBlockParts::frame(ProfileBlockViewController* block) {
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    QLabel* title = PlainWidgets::label(block, UIDefs::boldFontOfSize(16), QVColors::textOnBackground(),
                                        Qt::AlignLeft | Qt::AlignVCenter);
    block->setTitleLabel(title);
    column->addWidget(title);
    return column;
}

void ProfileBlockParts::paint(ProfileBlockViewController* block, std::initializer_list<QWidget*> separators) {
    PlainWidgets::paintBackground(block, Qt::white);
    for (QWidget* s : separators)
        PlainWidgets::paintBackground(s, QVColors::outlineGrey());
}

QWidget* ProfileBlockParts::separator(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    return line;
}

ProfileBlockParts::Line ProfileBlockParts::line(QWidget* view, const QString& iconName, QWidget* value) {
    Line out;
    out.view = view;
    // The view must come without a layout, since this one is installed on it.
    out.row = new QHBoxLayout(view);
    out.row->setContentsMargins(0, 4, 0, 4);
    out.row->setSpacing(12);
    if (!iconName.isEmpty()) {
        out.icon = new QLabel(view);
        out.icon->setFixedSize(kIconSide, kIconSide);
        setIcon(out.icon, iconName);
        out.row->addWidget(out.icon, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    out.label1 = new QLabel(view);
    // When the caller brings a value widget, label2 stays null, and so does icon when no name is
    // given; users of the returned line must allow for both. The loop below skips the missing
    // label for the same reason.
    if (!value)
        value = out.label2 = new QLabel(view);
    for (QLabel* l : {out.label1, out.label2})
        if (l) {
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
        }
    texts->addWidget(out.label1);
    texts->addWidget(value);
    // The stretch gives the texts all the width left beside the fixed-size icon.
    out.row->addLayout(texts, 1);
    return out;
}

void ProfileBlockParts::setIcon(QLabel* icon, const QString& name) {
    icon->setPixmap(ProfileBlockArt::named(name, kIconSide));
}

void ProfileBlockParts::style(QLabel* label, const QFont& font) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
}

} // namespace qv
