#include "ui/settings/QVXAccountConventionGroups.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "settings/ConventionGroupsTitle.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLinkCell.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXAccountConventionGroups::QVXAccountConventionGroups(QWidget* parent)
    : ConventionScreen(parent) {}

void QVXAccountConventionGroups::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXAccountConventionGroups"),
                                  [] { return new QVXAccountConventionGroups(); });
}

QVariant QVXAccountConventionGroups::clickHandlerValue() const {
    const ClickHandler handler = m_clickHandler;
    return QVariant::fromValue(ScreenClickHandler([handler](QVXViewController* screen) {
        if (handler)
            handler(qobject_cast<QVXAccountConventionGroups*>(screen));
    }));
}

void QVXAccountConventionGroups::setClickHandlerValue(const QVariant& value) {
    const ScreenClickHandler handler = value.value<ScreenClickHandler>();
    m_clickHandler = handler
                         ? ClickHandler([handler](QVXAccountConventionGroups* groups) { handler(groups); })
                         : ClickHandler();
}

void QVXAccountConventionGroups::initView() {
    ConventionScreen::initView();
    m_conventions = conventionManager()->getConventionsWithCards(cardsMode());
    titleLabel()->setFont(UIDefs::lightFontOfSize(22));
    m_convNameLabel = new QVXMultilineTextField(this);
    m_convNameLabel->setFont(UIDefs::fontOfSize(14));
    ConventionLook::setTextColor(m_convNameLabel, QVColors::textOnBackground());
    headerExtras()->addWidget(m_convNameLabel);
}

void QVXAccountConventionGroups::viewDidAppear() {
    ConventionScreen::viewDidAppear();
    refresh();
}

void QVXAccountConventionGroups::refresh() {
    loadViewIfNeeded();
    const ConventionGroupsTitle title =
        ConventionGroupsTitle::make(ConventionSettings::sharedManager(), editable(), cardsMode(), convName());
    titleLabel()->setText(L(title.titleKey));
    m_convNameLabel->setVisible(title.showName);
    m_convNameLabel->setText(title.name);
    const QList<ConventionGroupPtr> groups =
        m_conventions ? m_conventions->groups() : QList<ConventionGroupPtr>();
    tableView()->reload(int(groups.size()), [&groups](int row) {
        auto* cell = new ConventionLinkCell(groups.at(row) ? groups.at(row)->title() : QString(),
                                            QStringLiteral("arrow-forward-grey"),
                                            ConventionLinkCell::ImageSide::Right);
        cell->setBackground(Qt::white);
        cell->setMarginLeft(0);
        cell->setDrawSeparator(row < groups.size() - 1);
        return ConventionList::Row{cell, 52, 0};
    });
}

void QVXAccountConventionGroups::rowClicked(int row) {
    m_selectedRow = row;
    if (m_clickHandler)
        m_clickHandler(this);
}

} // namespace qv
