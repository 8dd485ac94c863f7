#include "ui/shell/PlaceholderScreen.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

PlaceholderScreen::PlaceholderScreen(const QString& screenClass, QWidget* parent)
    : QVXViewController(parent)
    , m_screenClass(screenClass) {
    setObjectName(screenClass);
}

void PlaceholderScreen::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* label = new QLabel(m_screenClass, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UIDefs::lightFontOfSize(18));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::mediumGrey());
    label->setPalette(palette);
    layout->addWidget(label);
}

} // namespace qv
