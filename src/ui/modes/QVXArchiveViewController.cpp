/*
 * Builds a paged table of the archives of one category, fills its cells and acts on the row that
 * gets selected. initView picks the columns, widths and legends from the category once, so the
 * category has to be set before the view is built. The loading block turns a request for a range
 * of rows into a getArchives call and hands the items back as variants holding
 * TournamentArchivePtr, which configureCell and openRow unpack again. A selection goes through
 * openRow, which ends in a notice, the result screen or play.
 */
#include "ui/modes/QVXArchiveViewController.h"

#include "federations/MasterPointsHelper.h"
#include "modes/ArchiveRowText.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/QVXArchiveCell.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/ModePlay.h"
#include "ui/shell/QVXPopupManager.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

// One cell class serves all five columns; the column identifier passed to configureCell decides
// what the cell shows.
const QString kCell = QStringLiteral("QVXArchiveCell");
const QString kColumn1 = QStringLiteral("Column1");
const QString kColumn2 = QStringLiteral("Column2");
const QString kColumn3 = QStringLiteral("Column3");
const QString kColumn4 = QStringLiteral("Column4");
const QString kColumn5 = QStringLiteral("Column5");

} // namespace

QVXArchiveViewController::QVXArchiveViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// A static entry to the shared formatting, so that QVXAuthorViewController can write the results
// in its own rows the same way.
QString QVXArchiveViewController::archiveResult(double result, qint64 type, qint64 numPlayedDeal) {
    return ArchiveRowText::archiveResult(result, type, numPlayedDeal);
}

void QVXArchiveViewController::initView() {
    // These two flags settle the layout: three columns by default, Column4 added for a federal
    // category and Column5 for category 15.
    const bool federal = MasterPointsHelper::categoryIsFederalTournament(m_categoryID);
    const bool privates = m_categoryID == 15;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(40, 54, 40, 24);
    root->setSpacing(18);
    m_titleLabel = new QLabel(L(QStringLiteral("VosDerniersTournois")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::fontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(titlePalette);
    root->addWidget(m_titleLabel);

    m_tableView = new QVXTableView(this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setDefaultRowHeight(44);
    // Hidden columns are simply not shown.
    QStringList columns{kColumn1, kColumn2, kColumn3};
    if (federal)
        columns << kColumn4;
    if (privates)
        columns << kColumn5;
    m_tableView->setColumnIdentifiers(columns);
    m_tableView->registerCell(kCell, [] { return new QVXArchiveCell; });
    if (privates) {
        m_tableView->setColumnWidthRange(kColumn1, 200, -1);
        m_tableView->setColumnWidthRange(kColumn2, 100, 130);
        m_tableView->setColumnWidthRange(kColumn3, 100, 130);
        m_tableView->setColumnWidthRange(kColumn5, 70, 70);
    } else {
        // The date takes a fair share; the figures split the rest.
        m_tableView->setColumnWidthRange(kColumn1, 150, 240);
        // The last column gets -1 where the others get a maximum of 260. With three columns that
        // is Column3; in a federal category Column3 is held to 260 and Column4 gets the -1.
        for (const QString& c : columns.mid(1))
            m_tableView->setColumnWidthRange(c, 130, c == columns.last() ? -1 : 260);
    }
    // All five columns are mapped, even those not displayed; the identifiers set above decide
    // which ones appear.
    QHash<QString, QString> cells;
    for (const QString& c : {kColumn1, kColumn2, kColumn3, kColumn4, kColumn5})
        cells.insert(c, kCell);
    // The first legend has to agree with configureCell, which writes the tournament name into
    // Column1 for category 15 and the day otherwise.
    const QHash<QString, QString> legends{
        {kColumn1, L(privates ? QStringLiteral("Tournament") : QStringLiteral("Date"))},
        {kColumn2, L(QStringLiteral("Rang"))},
        {kColumn3, L(QStringLiteral("Result"))},
        {kColumn4, MasterPointsHelper::pointsTxtForCategory(m_categoryID)},
        {kColumn5, QString()}};
    m_tableView->addKey(kKey, cells, legends, L(QStringLiteral("NoArchives")), QVColors::textOnBackground());
    // The table keeps the loading block, so it holds the controller weakly. Once the controller is
    // gone, a request ends without a server call and without calling the completion.
    const QPointer<QVXArchiveViewController> self(this);
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (!self)
                return;
            // The author is read at each request rather than when the block is made, so a later
            // setAuthor applies to the next page loaded. Without an author, no author ID is sent.
            const std::optional<QString> authorID =
                self->m_author ? std::optional<QString>(self->m_author->authorID()) : std::nullopt;
            QVCore::sharedCore().starters().getArchives(
                self->m_categoryID, offset, count, authorID,
                [completion](const std::optional<Archives>& archives, const ErrorPtr& error) {
                    // A failure is passed on as no list plus the error, which keeps it apart from
                    // a successful answer without archives: that one gives an empty list with the
                    // server's offset and total. This callback captures only the completion, so it
                    // does not touch the controller.
                    if (!archives) {
                        completion(std::nullopt, 0, 0, QVariant::fromValue(error));
                        return;
                    }
                    QVariantList items;
                    for (const TournamentArchivePtr& a :
                         archives->archives().value_or(QList<TournamentArchivePtr>()))
                        items.append(QVariant::fromValue(a));
                    completion(items, archives->offset(), archives->totalSize(), QVariant());
                });
        },
        kKey);
    m_tableView->selectKey(kKey);
    // The colour comes as a pointer that may be null. Category 0 and categories without a colour
    // fall back to the light background.
    const QColor* selection = UIDefs::colorForCategory(m_categoryID, false);
    m_tableView->setSelectionColor(m_categoryID == 0 || !selection ? QVColors::lightBackground()
                                                                   : *selection);
    root->addWidget(m_tableView, 1);
}

void QVXArchiveViewController::configureCell(QWidget* cellWidget, const QVariant& item, const QString&,
                                             const QString& column, qint64, QVXTableView*) {
    auto* cell = qobject_cast<QVXArchiveCell*>(cellWidget);
    const auto archive = item.value<TournamentArchivePtr>();
    // A widget of another class, or a variant that holds no archive, leaves the cell as it was.
    if (!cell || !archive)
        return;
    const bool federalItem = MasterPointsHelper::categoryIsFederalTournament(archive->categoryID());
    cell->setRowColor(ArchiveRowText::shaded(*archive) ? QVColors::lightBackground()
                                                       : QColor(Qt::transparent));
    // Badge, image, font and alignment are put back to their defaults before the column is looked
    // at. Otherwise a cell configured a second time would keep, for example, the bold left-aligned
    // name of category 15 or an arrow.
    cell->badge()->hide();
    cell->imageView()->setPixmap(QPixmap());
    cell->imageView()->hide();
    cell->textField()->setFont(UIDefs::fontOfSize(16));
    cell->textField()->setAlignment(Qt::AlignCenter);
    const QPixmap arrow = ModeArt::named(QStringLiteral("arrow-forward-grey"), QSizeF(22, 22));
    if (column == kColumn1) {
        if (m_categoryID == 15) {
            cell->textField()->setText(archive->name().value_or(QString()));
            cell->textField()->setFont(UIDefs::boldFontOfSize(16));
            cell->textField()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            cell->textField()->setText(ArchiveRowText::dayText(archive->date()));
        }
    } else if (column == kColumn2) {
        cell->textField()->setText(ArchiveRowText::rankText(*archive));
    } else if (column == kColumn3) {
        cell->textField()->setText(ArchiveRowText::resultText(*archive));
        // In a federal category the arrow is shown in Column4 instead, which stands to the right
        // of this column.
        if (!MasterPointsHelper::categoryIsFederalTournament(m_categoryID)) {
            cell->imageView()->setPixmap(arrow);
            cell->imageView()->show();
        }
    } else if (column == kColumn4) {
        // The column exists because of the screen's category, but the text depends on the
        // archive's own category: an archive that is not federal leaves it blank.
        cell->textField()->setText(federalItem ? ArchiveRowText::pointsText(*archive, m_categoryID)
                                               : QString());
        cell->imageView()->setPixmap(arrow);
        cell->imageView()->show();
    } else if (column == kColumn5) {
        cell->textField()->clear();
        cell->badge()->setNumber(archive->nbUnreadMessages());
        // Visibility is decided on every call, so a count of 0 shows no badge at all rather than a
        // zero.
        cell->badge()->setVisible(archive->nbUnreadMessages() > 0);
        cell->imageView()->setPixmap(arrow);
        cell->imageView()->show();
    }
}

void QVXArchiveViewController::openRow(qint64 row) {
    if (row < 0)
        return;
    // If the variant for this row holds no archive, the conversion gives a null pointer and the
    // click does nothing.
    const auto archive = m_tableView->objectAtIndex(row, kKey).value<TournamentArchivePtr>();
    if (!archive)
        return;
    // In a federal category, -2 master points means the row shows a notice and opens nothing. This
    // has to come before the test on played deals, which would otherwise open the result or start
    // play.
    if (archive->masterPoints() == -2 && MasterPointsHelper::categoryIsFederalTournament(m_categoryID)) {
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("tournamentProcessing")),
                                                       L(QStringLiteral("Close")), {});
        return;
    }
    if (ArchiveRowText::playedDeals(*archive) > 0) {
        // Without a main screen the click simply ends; it does not go on to play, since deals have
        // already been played.
        if (MainScreen* main = mainScreen())
            main->showTournamentArchive(archive, m_author);
        return;
    }
    play(archive);
}

void QVXArchiveViewController::tableViewSelectionDidChange(QVXTableView* tableView) {
    // The list is empty when the selection is cleared, and then nothing opens. Otherwise only the
    // first selected row counts.
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    openRow(rows.first().row());
}

void QVXArchiveViewController::play(const TournamentArchivePtr& archive) {
    if (!archive)
        return;
    const qint64 category = m_categoryID;
    const std::optional<QString> authorID =
        m_author ? std::optional<QString>(m_author->authorID()) : std::nullopt;
    // The starter gets its own copies of the category, author ID and archive, so what it starts no
    // longer depends on this screen or on later changes to the shared archive.
    const TournamentArchive copy = *archive;
    ModePlay::start(
        this,
        [category, authorID, copy](GameStarters& starters, GameStarters::TableTournamentHandler completion) {
            return ArchiveRowText::play(starters, category, copy, authorID, std::move(completion));
        },
        m_author);
}

void QVXArchiveViewController::viewWillAppear() {
    // The table pointer is null until initView has run, so the view must be loaded before rows are
    // requested around row 0.
    loadViewIfNeeded();
    m_tableView->loadAround(0);
}

} // namespace qv
