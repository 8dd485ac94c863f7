/*
 * Shows a fixed-width list of comment authors beside the screen of the selected one. Each
 * appearance asks the server for the list; the answer fills the rows and then selects one, and the
 * selection handler shows that author and refills the rows to move the highlight. m_reloading
 * mutes the handler while code changes the table itself, so only real selections reach it. A
 * single author screen is created on first use and refilled for later authors.
 */
#include "ui/modes/QVXCommentedDealsViewController.h"

#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/AuthorScreen.h"
#include "ui/modes/QVXCommentedDealsRowView.h"
#include "ui/shell/AuthorSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

namespace {

// Draws a line one pixel thick; the other dimension is left to the layout.
QWidget* separator(QWidget* parent, bool horizontal) {
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QVColors::outlineGrey());
    line->setPalette(palette);
    if (horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

// "arrow-forward-grey": a grey chevron pointing right, drawn here while the registry has none.
QPixmap arrowForwardGrey(int side) {
    const QString name = QStringLiteral("arrow-forward-grey");
    if (ImageRegistry::contains(name))
        return ImageRegistry::named(name, QSizeF(side, side));
    return ListTable::chevron(side, 2.2);
}

} // namespace

QVXCommentedDealsViewController::QVXCommentedDealsViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXCommentedDealsViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXCommentedDealsViewController; });
}

// Joins protocol, host and path into an address, or returns an empty string when the first two do
// not form a valid http or https URL with a host. The slash is added here, so "img/a.png" becomes
// the path "/img/a.png".
QString QVXCommentedDealsViewController::avatarAddress(const QString& protocol, const QString& host,
                                                       const QString& path) {
    QUrl url(protocol + host);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return {};
    // Decoded mode takes the path literally: a percent sign in it is a plain character and not the
    // start of an escape.
    url.setPath(QLatin1Char('/') + path, QUrl::DecodedMode);
    return url.toString();
}

// The first list selects its first author, and later lists keep the current row. For example, five
// authors give 0 when there was no list before, and 2 when there was one and row 2 was selected.
// An empty first list returns the selected row unchanged, which selectItem then finds out of
// range.
qint64 QVXCommentedDealsViewController::rowToSelect(bool hadList, qsizetype count, qint64 selected) {
    return !hadList && count > 0 ? 0 : selected;
}

void QVXCommentedDealsViewController::initView() {
    addHelpButton(QStringLiteral("&q=commented_tournaments"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(8);
    m_titleLabel = ScreenTitle::make(this, L(QStringLiteral("CommentedTournaments")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    const QPalette textPal = m_titleLabel->palette();
    m_explLabel = new QVXMultilineTextField(this);
    m_explLabel->setObjectName(QStringLiteral("explLabel"));
    m_explLabel->setTextFormat(Qt::PlainText);
    m_explLabel->setWordWrap(true);
    m_explLabel->setAlignment(Qt::AlignCenter);
    m_explLabel->setFont(UIDefs::fontOfSize(16));
    m_explLabel->setPalette(textPal);
    m_explLabel->setContentsMargins(40, 0, 40, 6);
    m_explLabel->setText(L(QStringLiteral("commentedDealsDescr")));
    column->addWidget(m_titleLabel);
    column->addWidget(m_explLabel);
    m_horizontalSeparator = separator(this, true);
    m_horizontalSeparator->setObjectName(QStringLiteral("horizontalSeparator"));
    column->addWidget(m_horizontalSeparator);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_tableView = new QTableWidget(0, 1, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ListTable::setUp(m_tableView);
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The row views draw the selected author.
    m_tableView->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    m_tableView->setFixedWidth(kListWidth);
    // The connection is to the table's current selection model, so replacing that model would cut
    // the list off from the author screen.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QVXCommentedDealsViewController::tableViewSelectionDidChange);
    m_verticalSeparator = separator(this, false);
    m_verticalSeparator->setObjectName(QStringLiteral("verticalSeparator"));
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_tableView);
    body->addWidget(m_verticalSeparator);
    body->addWidget(m_contentView, 1);
    column->addLayout(body, 1);
}

// The list is requested again at each appearance, so names and waiting badges are brought up to
// date. The flag is written only the first time, which spares a save on later visits.
void QVXCommentedDealsViewController::viewWillAppear() {
    loadViewIfNeeded();
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.boolForKey(kNewFlag)) {
        defaults.setBool(kNewFlag, true);
        defaults.synchronize();
    }
    // The callback may run after the screen is closed. The activity is released in either case,
    // and the answer is used only while the screen still exists.
    const QPointer<QVXCommentedDealsViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .listAuthorComments(
            [self, busy = QVXMainWindowController::wController().holdActivity()](
                const std::optional<QList<AuthorCommentsPtr>>& authors, const ErrorPtr& error) mutable {
                busy.release();
                if (self)
                    self->answered(authors, error);
            });
}

void QVXCommentedDealsViewController::answered(const std::optional<QList<AuthorCommentsPtr>>& authors,
                                               const ErrorPtr& error) {
    if (!authors) {
        // The previous list stays on screen.
        QVXMainWindowController::wController().handleError(error);
        return;
    }
    // Whether a list was already there has to be read before m_data is replaced, as it decides
    // which row is selected.
    const bool hadList = m_data.has_value();
    m_data = authors;
    // The rows must be in place before the selection, because selectItem checks the row against
    // the table's row count.
    reloadData();
    selectItem(rowToSelect(hadList, authors->size(), m_idxSelectedRow));
}

// Fills the table from m_data, reusing the row widgets that exist and creating those that are
// missing. It runs after each new list and again after each selection, so everything that depends
// on the selected row is set both ways.
void QVXCommentedDealsViewController::reloadData() {
    // Removing rows can change the selection, and the handler would then call back into this
    // method. The earlier value is restored at the end, so a call made while the flag is already
    // set does not clear it too soon.
    const bool was = std::exchange(m_reloading, true);
    const qsizetype count = m_data ? m_data->size() : 0;
    m_tableView->setRowCount(int(count));
    const QString protocol = QVCore::sharedCore().coreServer().protocolStr();
    const QString host = QVCore::sharedCore().getServerRootURL();
    for (int row = 0; row < count; ++row) {
        const AuthorCommentsPtr& author = m_data->at(row);
        auto* rowView = qobject_cast<QVXCommentedDealsRowView*>(m_tableView->cellWidget(row, 0));
        if (!rowView) {
            rowView = new QVXCommentedDealsRowView;
            m_tableView->setCellWidget(row, 0, rowView);
        }
        const bool selected = row == m_idxSelectedRow;
        rowView->setSelectedRow(selected);
        QVXCommentedDealsCellView* cell = rowView->cell();
        // The last row has no separator: with five authors, rows 0 to 3 draw one and row 4 does
        // not.
        cell->setDrawSeparator(row + 1 < count);
        cell->name()->setText(author ? author->name() : QString());
        cell->flag()->setFlag(author ? author->commentsCountryCode() : QString());
        const QString address =
            author && author->avatarURL() ? avatarAddress(protocol, host, *author->avatarURL()) : QString();
        // An unusable address is passed as no URL rather than as an empty string.
        cell->avatar()->setURL(address.isEmpty() ? std::nullopt : std::optional<QString>(address), true);
        const bool waiting = author && author->tournament();
        if (waiting)
            cell->badge()->setNumber(1);
        cell->badge()->setVisible(waiting);
        // Hiding the badge is paired with a zero width, because the cell's badge has a fixed width
        // that setBadgeWidth opens and closes.
        cell->setBadgeWidth(waiting ? QVXCommentedDealsCellView::kBadgeWidth : 0);
        cell->imageView()->setPixmap(selected ? arrowForwardGrey(16) : QPixmap());
        cell->setArrowWidth(selected ? QVXCommentedDealsCellView::kArrowWidth
                                     : QVXCommentedDealsCellView::kNoArrowWidth);
    }
    m_reloading = was;
}

// Selects a row from code and makes sure its author is shown. A row in range goes through the
// table's selection signal; one out of range calls the handler directly with nothing selected,
// which empties the content.
void QVXCommentedDealsViewController::selectItem(qint64 row) {
    {
        // Selecting again the row already selected still shows its author.
        const bool was = std::exchange(m_reloading, true);
        m_tableView->clearSelection();
        m_reloading = was;
    }
    if (row >= 0 && row < m_tableView->rowCount())
        m_tableView->selectRow(int(row));
    else
        tableViewSelectionDidChange();
}

// Handles user clicks and selectItem alike. The row is checked against m_data as well as the
// table, and -1 stands for no selection.
void QVXCommentedDealsViewController::tableViewSelectionDidChange() {
    if (m_reloading)
        return;
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (m_data && row >= 0 && row < m_data->size()) {
        showAuthorViewControllerWithData(m_data->at(row));
        // The index is set before reloadData, which uses it to place the highlight and arrow. When
        // nothing is selected it keeps its value, so the next list can select the same row again.
        m_idxSelectedRow = row;
    } else {
        emptyContent();
    }
    reloadData();
}

// The author screen is taken out of the layout and hidden but not deleted, so the next selection
// can refill it.
void QVXCommentedDealsViewController::emptyContent() {
    if (m_authorVC) {
        m_contentView->layout()->removeWidget(m_authorVC);
        m_authorVC->hide();
    }
}

// Refills the existing author screen or creates it the first time. If the factory gives none, the
// content stays empty and the next selection tries again.
void QVXCommentedDealsViewController::showAuthorViewControllerWithData(const AuthorCommentsPtr& author) {
    if (m_authorVC) {
        ScreenFactory::refill(m_authorVC.data(), AuthorSetup{author});
    } else {
        m_authorVC = ScreenFactory::create(AuthorScreen::kScreenClass, AuthorSetup{author});
        if (!m_authorVC)
            return;
        m_authorVC->setParent(m_contentView);
    }
    // Removing first keeps the screen from being added twice when it is still in the layout, and
    // does nothing when emptyContent has already taken it out.
    m_contentView->layout()->removeWidget(m_authorVC);
    m_contentView->layout()->addWidget(m_authorVC);
    m_authorVC->loadViewIfNeeded();
    // Showing is needed explicitly, since both setParent and emptyContent leave the screen hidden.
    m_authorVC->show();
}

} // namespace qv
