/*
 * Runs a two-pane page with a fixed-width menu of counters on the left and one child screen on the
 * right. initView builds the menu cells once, and reloadData refills them from the session's
 * counters and the selected row. A click goes to selectRow, which has selectTab create the screen
 * for that row, then records the row and refills the menu. showViewController swaps the child
 * screens, and the page passes its own appear and disappear calls on to the current one.
 */
#include "ui/community/QVXCommunityViewController.h"

#include "model/EnvInfo.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "server/ContextInfo.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/community/QVXCommunityMenuCell.h"
#include "ui/community/QVXConnectedPlayerViewController.h"
#include "ui/community/QVXCountriesViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ShellArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace qv {

namespace {

QWidget* separator(QWidget* parent, const QString& name) {
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, QVColors::outlineGrey());
    return line;
}

// A and B are bold at 18 and 16 points; C and D share the regular font at 16 and differ only in
// colour. The switch has no default, so a compiler can warn when a new style is not handled.
QTextCharFormat styleFormat(CommunityMenu::Style style) {
    QTextCharFormat format;
    switch (style) {
    case CommunityMenu::Style::A:
        format.setFont(UIDefs::boldFontOfSize(18));
        break;
    case CommunityMenu::Style::B:
        format.setFont(UIDefs::boldFontOfSize(16));
        break;
    case CommunityMenu::Style::C:
    case CommunityMenu::Style::D:
        format.setFont(UIDefs::fontOfSize(16));
        break;
    }
    format.setForeground(style == CommunityMenu::Style::D ? QVColors::green() : QVColors::textOnBackground());
    return format;
}

} // namespace

QVXCommunityViewController::QVXCommunityViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXCommunityViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Centred, clear of the back button the content stack puts at the top left.
    m_titleLabel = ScreenTitle::make(this, L(QStringLiteral("Community")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setContentsMargins(20, 14, 20, 12);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_titleLabel);
    m_horizontalSeparator = separator(this, QStringLiteral("horizontalSeparator"));
    m_horizontalSeparator->setFixedHeight(1);
    column->addWidget(m_horizontalSeparator);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    m_menuView = new QScrollArea(this);
    m_menuView->setObjectName(QStringLiteral("menuView"));
    m_menuView->setFrameShape(QFrame::NoFrame);
    m_menuView->setWidgetResizable(true);
    m_menuView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_menuView->setFixedWidth(kMenuWidth);
    auto* menu = new QWidget;
    menu->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(menu, QPalette::Window, Qt::white);
    auto* rows = new QVBoxLayout(menu);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int row = 0; row < CommunityMenu::kRows; ++row) {
        auto* cell = new QVXCommunityMenuCell(menu);
        cell->setObjectName(QStringLiteral("menuRow%1").arg(row));
        cell->setFixedHeight(CommunityMenu::heightOfRow(row));
        cell->setMarginLeft(0);
        cell->setSeparatorColor(QVColors::outlineGrey());
        if (CommunityMenu::isSelectable(row))
            cell->setCursor(Qt::PointingHandCursor);
        // Every row is connected, including those that open nothing, because selectRow does the
        // filtering. The row is captured by value, since the loop variable is gone when a click
        // comes.
        connect(cell, &QVXCommunityMenuCell::clicked, this, [this, row] { selectRow(row); });
        rows->addWidget(cell);
        // Cells are appended in row order, so an index into m_cells is the menu row. reloadData
        // and menuCell rely on that.
        m_cells.append(cell);
    }
    rows->addStretch(1);
    m_menuView->setWidget(menu);
    panes->addWidget(m_menuView);
    m_verticalSeparator = separator(this, QStringLiteral("verticalSeparator"));
    m_verticalSeparator->setFixedWidth(1);
    panes->addWidget(m_verticalSeparator);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(m_contentView, 1);
    column->addLayout(panes, 1);
    // The cells have no text until this call.
    reloadData();
}

CommunityMenu::Counters QVXCommunityViewController::counters() const {
    QVCore& core = QVCore::sharedCore();
    CommunityMenu::Counters c;
    // Without a context the first four counters keep their initial values. The number of connected
    // friends comes from the session's players and is read either way.
    if (const ContextInfoPtr context = core.contextInfo()) {
        c.connected = context->nbPlayerConnected();
        c.countries = context->nbCountryCode();
        c.activePlayers = context->nbActivePlayers();
        c.duels = context->nbDuelCommunity();
    }
    c.connectedFriends = core.players().numConnectedFriends();
    return c;
}

void QVXCommunityViewController::reloadData() {
    const CommunityMenu::Counters c = counters();
    // The arrow is tinted once here and then used for each row that opens a list.
    const QPixmap arrow = QVXHelper::ipMaskedImage(
        ShellArt::named(QStringLiteral("arrow-forward"), QSizeF(16, 16)), QVColors::textOnBackground());
    for (int row = 0; row < m_cells.size(); ++row) {
        QVXCommunityMenuCell* cell = m_cells.at(row);
        cell->setDrawSeparator(CommunityMenu::drawsSeparator(row));
        AttributedText text;
        for (const CommunityMenu::Piece& piece : CommunityMenu::textForRow(row, c))
            text.append(piece.text, styleFormat(piece.style));
        cell->setText(text);
        const bool opens = CommunityMenu::isSelectable(row);
        cell->setArrow(opens ? arrow.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : QPixmap());
        // A transparent row lets the white menu behind it show, so a selectable row that is not
        // chosen looks as white as a fixed one.
        if (!opens)
            cell->setBackground(Qt::white);
        else
            cell->setBackground(row == m_selectedRowIndex ? QVColors::lightBackground()
                                                          : QColor(Qt::transparent));
    }
}

void QVXCommunityViewController::viewWillAppear() {
    loadViewIfNeeded();
    // On the first appearance there is no child screen yet; viewDidAppear asks for it.
    if (m_currentViewController)
        m_currentViewController->viewWillAppear();
}

void QVXCommunityViewController::viewDidAppear() {
    // Coming back always shows all connected players; a list already shown was refreshed above.
    if (m_selectedRowIndex != 1 || !m_currentViewController) {
        // Showing the new screen already runs its viewDidAppear, and selectRow refills the menu,
        // so going on to the lines below would do both twice.
        selectRow(1);
        return;
    }
    m_currentViewController->viewDidAppear();
    reloadData();
}

void QVXCommunityViewController::viewWillDisappear() {
    if (m_currentViewController)
        m_currentViewController->viewWillDisappear();
}

void QVXCommunityViewController::selectRow(int row) {
    // Clicking the row already chosen changes no selection.
    if (!CommunityMenu::isSelectable(row) || (row == m_selectedRowIndex && m_currentViewController))
        return;
    selectTab(row);
    // Has to be set before reloadData, which picks the highlighted row by it.
    m_selectedRowIndex = row;
    reloadData();
}

// Only changes the content pane. The selected row and the menu's highlight are left to selectRow,
// so calling this directly leaves them as they were.
void QVXCommunityViewController::selectTab(int row) {
    QVCore& core = QVCore::sharedCore();
    const CommunityMenu::Content content = [&core, row] {
        const auto info = core.playerInfo();
        // Player info or profile can be missing; the row's content is then worked out with an
        // empty series.
        const QString serie = info && info->profile() ? info->profile()->serie() : QString();
        return CommunityMenu::contentForRow(row, serie, EnvInfo::getCountryCode());
    }();
    switch (content.kind) {
    case CommunityMenu::ContentKind::connectedPlayers:
        showViewController(new QVXConnectedPlayerViewController(
            {content.type, content.serie, content.countryCode, content.myFriends}));
        break;
    case CommunityMenu::ContentKind::countries:
        showViewController(new QVXCountriesViewController);
        break;
    // The screen shown before stays in place.
    case CommunityMenu::ContentKind::none:
        break;
    }
}

// Takes over the controller by making it a child of the content pane. A null controller, or the
// one already shown, changes nothing.
void QVXCommunityViewController::showViewController(QVXViewController* controller) {
    if (!controller || controller == m_currentViewController)
        return;
    if (QVXViewController* old = m_currentViewController) {
        old->viewWillDisappear();
        old->hide();
        // Removing the parent also takes the old screen out of the pane's layout, so it no longer
        // shares the space with the new one.
        old->setParent(nullptr);
        old->viewDidDisappear();
        // Deletion waits for the event loop, so a handler of the old screen that is still running
        // can finish.
        old->deleteLater();
    }
    m_currentViewController = controller;
    controller->setParent(m_contentView);
    m_contentView->layout()->addWidget(controller);
    controller->loadViewIfNeeded();
    controller->viewWillAppear();
    // A widget is hidden by setParent, so it needs an explicit show(). The view is loaded and
    // viewWillAppear is called before that, while the screen is not yet visible.
    controller->show();
    controller->viewDidAppear();
    updateContentFrame(false);
}

// These two screens have a table column to fit. With another screen, or none, both casts give null
// and nothing happens.
void QVXCommunityViewController::updateContentFrame(bool animate) {
    if (auto* connected = qobject_cast<QVXConnectedPlayerViewController*>(m_currentViewController.data()))
        connected->updateTableViewFrame(animate);
    else if (auto* countries = qobject_cast<QVXCountriesViewController*>(m_currentViewController.data()))
        countries->updateTableViewFrame(animate);
}

} // namespace qv
