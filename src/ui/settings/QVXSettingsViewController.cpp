/*
 * Builds the settings window and switches between its pages. Clicks in the list, the screen
 * factory and a changed setup all end in selectTab, which records the row, marks its cell and
 * hands the page to showViewController. That method swaps the page in the content layout and runs
 * the appear and disappear callbacks around the swap. When the window is a popup, help and specs
 * go through openOverPopup, which sets the settings aside and brings them back later. The popup
 * flag has to be set before the view loads.
 */
#include "ui/settings/QVXSettingsViewController.h"

#include "platform/Localization.h"
#include "settings/SettingsWindowRows.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/QVXAccountConventionsViewController.h"
#include "ui/settings/QVXAccountGameSettingsViewController.h"
#include "ui/settings/QVXAccountSwitchViewController.h"
#include "ui/settings/SettingsMenuCell.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SettingsSetup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

using Rows = SettingsWindowRows;
constexpr int kListWidth = 250;

// A plain QWidget paints its palette's window colour only with auto-fill on. One side is fixed at
// a single pixel; the layout stretches the other.
QWidget* separator(QWidget* parent, Qt::Orientation orientation) {
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QVColors::outlineGrey());
    line->setPalette(palette);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

QVXSettingsViewController::QVXSettingsViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXSettingsViewController::~QVXSettingsViewController() = default;

void QVXSettingsViewController::registerScreen() {
    ScreenFactory::registerScreen<SettingsSetup>(QStringLiteral("QVXSettingsViewController"),
                                                 [](const SettingsSetup& setup) {
                                                     auto* settings = new QVXSettingsViewController();
                                                     // The flag comes before loading because initView
                                                     // reads it for the close button and makePages for
                                                     // the specs opener; setting it later changes
                                                     // neither.
                                                     settings->setInPopup(setup.inPopup);
                                                     settings->loadViewIfNeeded();
                                                     // Loading has already selected kInitialRow. Passing
                                                     // a row that is no page on to selectTab would take
                                                     // that highlight away, so such a value is dropped
                                                     // here.
                                                     if (Rows::isItem(setup.currentItem))
                                                         settings->selectTab(setup.currentItem);
                                                     return settings;
                                                 });
}

void QVXSettingsViewController::screenSetupChanged() {
    if (const SettingsSetup* setup = screenSetup<SettingsSetup>())
        selectTab(setup->currentItem);
}

void QVXSettingsViewController::initView() {
    ConventionLook::fillWhite(this);
    m_title = new QLabel(L(QStringLiteral("Settings")), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(UIDefs::lightFontOfSize(22));
    ConventionLook::setTextColor(m_title, QVColors::textOnBackground());
    m_closeBtn = new ConventionCloseButton(this);
    m_closeBtn->setCross(true);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { closePopup(); });
    m_closeBtn->setVisible(m_inPopup);

    m_list = new ConventionList(this);
    m_list->setFixedWidth(kListWidth);
    connect(m_list, &ConventionList::rowClicked, this, [this](int row) { rowClicked(row); });
    m_list->reload(Rows::count(), [](int row) {
        const Rows::Row& r = Rows::rows().at(row);
        auto* cell = new SettingsMenuCell(L(r.titleKey), r.image);
        cell->setDrawSeparator(row != Rows::count() - 1);
        return ConventionList::Row{cell, Rows::height(row), 0};
    });

    m_contentView = new QWidget(this);
    m_content = new QVBoxLayout(m_contentView);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);

    // The title centred over the whole width, clear of the main screen's back button and of the
    // help button.
    auto* top = new QGridLayout;
    top->setContentsMargins(16, 10, 16, 10);
    // As tall as the main screen's back button beside it, so that both share a centre line.
    top->setRowMinimumHeight(0, 36);
    top->addWidget(m_closeBtn, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Title and close button share one grid cell with different alignments, so the button's width
    // cannot push the title off centre.
    top->addWidget(m_title, 0, 0, Qt::AlignCenter);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_list);
    body->addWidget(separator(this, Qt::Vertical));
    body->addWidget(m_contentView, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(separator(this, Qt::Horizontal));
    column->addLayout(body, 1);

    makePages();
    // This comes last because selectTab marks cells of the list and puts a page into the content
    // layout, so list, layout and pages must exist by then.
    selectTab(Rows::kInitialRow);
}

void QVXSettingsViewController::makePages() {
    auto* bids = new QVXAccountConventionsViewController(m_contentView);
    auto* cards = new QVXAccountConventionsViewController(m_contentView);
    cards->setCardsMode(true);
    if (m_inPopup)
        for (QVXAccountConventionsViewController* conventions : {bids, cards})
            conventions->setSpecsOpener([this](const QString& anchor) {
                openOverPopup([anchor] { QVXMainViewController::openUlvaneSpecs(anchor); });
            });
    using Page = SwitchPageRows::Page;
    // The position in this array is the row number in SettingsWindowRows: row 4 opens the sounds
    // page, while rows 0 and 5 are headers with no page. A row added or moved there needs the same
    // change here and in the array's size.
    m_pages = {nullptr,
               bids,
               cards,
               new QVXAccountGameSettingsViewController(m_contentView),
               new QVXAccountSwitchViewController(Page::sounds, m_contentView),
               nullptr,
               new QVXAccountSwitchViewController(Page::mails, m_contentView),
               new QVXAccountSwitchViewController(Page::push, m_contentView),
               new QVXAccountSwitchViewController(Page::privacy, m_contentView)};
    // The pages are children of the content view but not yet in its layout, so unless hidden they
    // would all show on top of each other along with the window.
    for (QVXViewController* page : m_pages)
        if (page)
            page->hide();
}

// Gives null both for a header and for a row outside the array; showViewController ignores null
// and leaves the current page in place.
QVXViewController* QVXSettingsViewController::page(int row) const {
    return row >= 0 && row < int(m_pages.size()) ? m_pages.at(size_t(row)) : nullptr;
}

void QVXSettingsViewController::rowClicked(int row) {
    // Without this check a click on a header would reach selectTab, clear the selection and jump
    // to the first page.
    if (Rows::isItem(row))
        selectTab(row);
}

void QVXSettingsViewController::selectTab(int row) {
    loadViewIfNeeded();
    m_selected = Rows::isItem(row) ? row : -1;
    // The main screen compares the page it asks for with the one shown.
    setScreenSetup(SettingsSetup{m_selected, m_inPopup});
    for (int r = 0; r < Rows::count(); ++r)
        if (auto* cell = qobject_cast<SettingsMenuCell*>(m_list->cell(r)))
            cell->setSelected(r == m_selected);
    // For an invalid row m_selected is -1: the page falls back to kInitialRow, but the help anchor
    // is still asked for with -1.
    showViewController(page(m_selected < 0 ? Rows::kInitialRow : m_selected), Rows::helpAnchor(m_selected));
}

void QVXSettingsViewController::showViewController(QVXViewController* next, const QString& helpAnchor) {
    // Choosing the page already shown stops here, so its appear callbacks do not run again.
    if (!next || next == m_current)
        return;
    if (helpAnchor.isEmpty()) {
        removeHelpButton();
    } else {
        addHelpButton(helpAnchor);
        if (m_inPopup) {
            // Drops every clicked connection from the button to this screen, so that the popup's
            // own way of opening help is the one that runs and connections from earlier pages do
            // not add up.
            disconnect(helpButton(), &QAbstractButton::clicked, this, nullptr);
            connect(helpButton(), &QAbstractButton::clicked, this, [this] {
                // The anchor is read from the screen at click time, not from the parameter of the
                // same name, and copied for the call that opens the help.
                openOverPopup([anchor = this->helpAnchor()] {
                    QVXMainWindowController::wController().openHelp(anchor);
                });
            });
        }
    }
    if (QVXViewController* previous = m_current) {
        previous->viewWillDisappear();
        // The old page leaves the layout but keeps its parent and is merely hidden, so it can be
        // shown again later with its state.
        m_content->removeWidget(previous);
        previous->hide();
        previous->viewDidDisappear();
    }
    m_current = next;
    // The view must be loaded before the callbacks run, and viewDidAppear comes after show because
    // settings pages override it to refresh their rows.
    next->loadViewIfNeeded();
    next->viewWillAppear();
    m_content->addWidget(next);
    next->show();
    next->viewDidAppear();
}

void QVXSettingsViewController::openOverPopup(const std::function<void()>& open) {
    QVXMainWindowController& window = QVXMainWindowController::wController();
    const QPointer<QVXViewController> under(window.currentViewController());
    // The page opened takes the popup's place; closed, it gives the settings back where they were,
    // unless another popup came or the screen under them left meanwhile.
    std::function<void()> giveBack = window.keepCurrentPopup();
    // The popup is set aside before the call, so what currentPopup returns afterwards tells
    // whether something new opened. If nothing did, or this screen is still the popup, the
    // settings are given back at once.
    open();
    QVXViewController* opened = window.currentPopup();
    if (!giveBack || !opened || opened == this) {
        if (giveBack)
            giveBack();
        return;
    }
    // Destruction of the opened page is the signal to return. With this screen as the context
    // object, the handler is dropped if the settings die first. For example, help closed over an
    // unchanged screen brings the settings back, but if the player has moved to another screen
    // meanwhile, they stay away.
    connect(opened, &QObject::destroyed, this, [giveBack = std::move(giveBack), under] {
        QVXMainWindowController& window = QVXMainWindowController::wController();
        if (!window.popupShown() && under && window.currentViewController() == under)
            giveBack();
    });
}

void QVXSettingsViewController::closePopup() {
    if (m_inPopup)
        QVXMainWindowController::wController().closePopup(true);
}

void QVXSettingsViewController::keyPressEvent(QKeyEvent* event) {
    // Outside a popup these keys are left to the base class like all others, as there is nothing
    // to close.
    if (m_inPopup && (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close))) {
        closePopup();
        return;
    }
    QVXViewController::keyPressEvent(event);
}

} // namespace qv
