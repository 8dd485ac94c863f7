#include "ui/modes/QVXAuthorViewController.h"

#include "model/ConventionManager.h"
#include "model/EnvInfo.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/TournamentArchive.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/kit/AttributedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/QVXArchiveViewController.h"
#include "ui/modes/QVXCommentedDealsViewController.h"
#include "ui/shell/AuthorSetup.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qv {

namespace {

QVXMainWindowController& mainWindow() {
    return QVXMainWindowController::wController();
}

constexpr QMargins kBandMargins(20, 16, 20, 16);

QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    // Plain text keeps names that contain markup characters from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The presentation on the band: as tall as its text where the pane has the room, and scrolled within
// at least three lines' height where it has not, so that no narrow or short pane cuts it. Its height
// follows its width through refit, not as a height for width, so that a layout short of room can
// give it less than the whole text.
class PresentationScroll : public QVXScrollView {
public:
    static constexpr int kMinRows = 3;

    PresentationScroll(AttributedLabel* text, QWidget* parent)
        : QVXScrollView(parent)
        , m_text(text) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(text);
        // The band's colour shows through.
        viewport()->setAutoFillBackground(false);
        text->setAutoFillBackground(false);
        if (auto* knob = qobject_cast<QVXScroller*>(verticalScrollBar()))
            knob->setColor(QColor(Qt::white));
    }

    QSize sizeHint() const override { return {m_width, m_height}; }
    QSize minimumSizeHint() const override {
        return {0, std::min(m_height, kMinRows * QFontMetrics(UIDefs::fontOfSize(14)).lineSpacing())};
    }

    // The text or the width changed.
    void refit() {
        const int w = width() > 0 ? width() : 240;
        const int h = m_text->heightForWidth(w);
        if (w != m_width || h != m_height) {
            m_width = w;
            m_height = h;
            updateGeometry();
            // The layout answers later, and may leave the height as it is.
            QTimer::singleShot(0, this, [this] { settle(); });
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QVXScrollView::resizeEvent(event);
        refit();
        settle();
    }

private:
    // A pane with no more room leaves the text short by a few pixels, which it would scroll: the
    // blank below it on the band goes to the text instead. Text that fits keeps no knob, which
    // would narrow it onto one more line than it has room for.
    void settle() {
        QLayout* band = parentWidget() ? parentWidget()->layout() : nullptr;
        if (!band)
            return;
        QMargins margins = band->contentsMargins();
        const int given = kBandMargins.bottom() - margins.bottom();
        const int lacking = m_height - (height() - given);
        const int give = lacking > 0 && lacking <= kBandMargins.bottom() ? lacking : 0;
        if (give != given) {
            margins.setBottom(kBandMargins.bottom() - give);
            band->setContentsMargins(margins);
        }
        setVerticalScrollBarPolicy(m_height > height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    AttributedLabel* m_text;
    int m_width = 240;
    int m_height = 0;
};

QTextCharFormat charFormat(const QFont& font, const QColor& color) {
    QTextCharFormat f;
    f.setFont(font);
    f.setForeground(color);
    return f;
}

QColor bandColor() {
    return QColor::fromRgbF(1.0f, 0.59f, 0.0f);
}

} // namespace

QVXAuthorViewController::QVXAuthorViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXAuthorViewController::registerScreen() {
    ScreenFactory::registerScreen<AuthorSetup>(kScreenClass, [](const AuthorSetup& setup) {
        auto* screen = new QVXAuthorViewController;
        // setData already loads the view and sends the archive request, so the screen is filled
        // before the factory returns it.
        screen->setData(setup.author);
        return screen;
    });
}

// A tournament under way is neither played nor available, so it is taken off too: 12 in total, 4
// played and one under way leave 7. The floor of 0 covers figures that would go negative, such as
// 5, 5 and one under way.
qint64 QVXAuthorViewController::availableCount(qint64 total, qint64 played, bool underWay) {
    return std::max<qint64>(0, total - played - (underWay ? 1 : 0));
}

// Gives the number of table rows, never less than 1, because the waiting sign and the notice for
// no archives each need a row. With 3 archives loaded out of 10 it gives 4, the last for the
// button that opens the full list; with 3 out of 3 it gives 3, and with 0 out of 0 it gives 1.
// reloadTable relies on the same cases.
int QVXAuthorViewController::rowCount(const std::optional<Archives>& archives) {
    if (!archives)
        return 1;
    const qint64 n = archives->archives() ? archives->archives()->size() : 0;
    if (archives->totalSize() > n)
        return int(n + 1);
    return int(std::max<qint64>(n, 1));
}

// An unfinished tournament shows only the progress text, without rank or number of players. A rank
// of -1 is written as a dash, so with 24 players it reads "- / 24".
QString QVXAuthorViewController::rankText(const TournamentArchive& archive) {
    if (!archive.isFinished())
        return L(QStringLiteral("inProgress"));
    const QString rank = archive.rank() == -1 ? QStringLiteral("-") : formatInt(archive.rank());
    return QStringLiteral("%1 / %2").arg(rank, formatInt(qint64(archive.nbPlayers())));
}

QList<int> QVXAuthorViewController::columnWidths(int available, const QList<int>& needs) {
    const int n = int(needs.size());
    if (n == 0)
        return {};
    int total = 0;
    for (int need : needs)
        total += need;
    QList<int> widths(n, 0);
    if (total > available) {
        // Too narrow for all: each gives up its share, and the texts are cut.
        for (int i = 0; i < n; ++i)
            widths[i] = total > 0 ? needs.at(i) * std::max(0, available) / total : 0;
    } else {
        // The even level that the wider needs stand above; raised once for each of them.
        int level = available / n;
        for (int round = 0; round < n; ++round) {
            int rest = available, free = 0;
            for (int need : needs)
                need > level ? rest -= need : ++free;
            if (free == 0)
                break;
            level = rest / free;
        }
        for (int i = 0; i < n; ++i)
            widths[i] = std::max(needs.at(i), level);
    }
    int used = 0;
    for (int w : widths)
        used += w;
    // What rounding leaves goes to the last column.
    widths[n - 1] += std::max(0, available - used);
    return widths;
}

// Keeps what stands before the first "- ", so "Alpha- beta" becomes "Alpha". A name without that
// pair of characters, such as "Alpha-beta", is returned whole.
QString QVXAuthorViewController::profileName(const QString& name) {
    const qsizetype cut = name.indexOf(QLatin1String("- "));
    return cut < 0 ? name : name.left(cut);
}

void QVXAuthorViewController::initView() {
    setLayerColor(Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);

    m_bgAvatar = new QWidget(this);
    m_bgAvatar->setObjectName(QStringLiteral("bgAvatar"));
    m_bgAvatar->setAutoFillBackground(true);
    QPalette band = m_bgAvatar->palette();
    band.setColor(QPalette::Window, bandColor());
    m_bgAvatar->setPalette(band);
    auto* bandRow = new QHBoxLayout(m_bgAvatar);
    bandRow->setContentsMargins(kBandMargins);
    bandRow->setSpacing(16);
    m_avatar = new QVXAvatarView(m_bgAvatar);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setFixedSize(96, 96);
    m_avatar->clearImage();
    bandRow->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    m_nameLabel = plainLabel(m_bgAvatar, UIDefs::boldFontOfSize(20), Qt::white);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // A narrow pane leaves the name less room than one line of it needs.
    m_nameLabel->setWordWrap(true);
    m_descr = new AttributedLabel;
    m_descr->setObjectName(QStringLiteral("descr"));
    m_descrScroll = new PresentationScroll(m_descr, m_bgAvatar);
    m_descrScroll->setObjectName(QStringLiteral("descrScroll"));
    words->addWidget(m_nameLabel);
    words->addWidget(m_descrScroll);
    words->addStretch(1);
    bandRow->addLayout(words, 1);
    column->addWidget(m_bgAvatar);

    m_stats = new AttributedLabel(this);
    m_stats->setObjectName(QStringLiteral("stats"));
    column->addWidget(m_stats);

    m_playButton = new QVXRoundedButton(this);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_playButton->setTitle(L(QStringLiteral("Play")));
    m_playButton->setFont(UIDefs::buttonFontMedium());
    m_playButton->setColor(QVColors::orange());
    m_playButton->setTitleColor(Qt::white);
    m_playButton->setCommon(true);
    m_playButton->setTextIsCentered(true);
    m_playButton->setFixedSize(240, 48);
    connect(m_playButton, &QAbstractButton::clicked, this, &QVXAuthorViewController::onPlay);
    column->addWidget(m_playButton, 0, Qt::AlignHCenter);

    m_separator = new QWidget(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setFixedHeight(3);
    m_separator->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                   .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    column->addWidget(m_separator);

    m_archivesBox = new QWidget(this);
    auto* box = new QVBoxLayout(m_archivesBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    m_archivesLabel = plainLabel(m_archivesBox, UIDefs::boldFontOfSize(16), QVColors::textOnBackground());
    m_archivesLabel->setObjectName(QStringLiteral("archivesLabel"));
    m_archivesLabel->setText(L(QStringLiteral("VosDerniersTournois")));
    box->addWidget(m_archivesLabel);
    auto* legends = new QHBoxLayout;
    legends->setContentsMargins(0, 0, 0, 0);
    legends->setSpacing(0);
    const std::pair<const char*, const char*> legendKeys[] = {
        {"dateLabel", "date"}, {"resultLabel", "Result"}, {"rankLabel", "Rank"}};
    for (const auto& [name, key] : legendKeys) {
        // The platform's plain grey: Qt's lighter one all but vanishes on the light panel.
        QLabel* legend = plainLabel(m_archivesBox, UIDefs::legendFont(), QColor(128, 128, 128));
        legend->setObjectName(QLatin1String(name));
        legend->setText(L(QLatin1String(key)));
        legend->setAlignment(Qt::AlignCenter);
        legend->setMinimumWidth(0);
        legends->addWidget(legend);
        m_legends.append(legend);
    }
    legends->addStretch(1);
    box->addLayout(legends);
    m_table = new QTableWidget(0, 4, m_archivesBox);
    m_table->setObjectName(QStringLiteral("archivesList"));
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Fixed sections that layoutColumns() sizes, so that a column keeps what its text needs.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    m_table->horizontalHeader()->resizeSection(3, kArrowColumn);
    m_table->viewport()->installEventFilter(this);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list scrolls: in a short pane it gives up all but one row, which the presentation may need.
    m_table->setMinimumHeight(kRowHeight);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: white; color: %1; }")
                               .arg(QVColors::textOnBackground().name()));
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    box->addWidget(m_table, 1);
    column->addWidget(m_archivesBox, 1, Qt::AlignHCenter);
    reloadTable();
}

AttributedText QVXAuthorViewController::attrText() const {
    if (!m_author)
        return {};
    const QString& text = m_author->presentation();
    AttributedText out(text, charFormat(UIDefs::fontOfSize(14), Qt::white));
    out.setAlignment(Qt::AlignLeft);
    // Searching for an empty string would succeed at position 0, so an empty name is treated as
    // not found. Only the first occurrence of the name is made bold.
    const qsizetype at = m_author->name().isEmpty() ? -1 : text.indexOf(m_author->name());
    if (at >= 0) {
        QTextCharFormat bold;
        bold.setFont(UIDefs::boldFontOfSize(14));
        out.addFormat(bold, int(at), int(m_author->name().size()));
    }
    return out;
}

AttributedText QVXAuthorViewController::attrText2() const {
    AttributedText out;
    out.setAlignment(Qt::AlignHCenter);
    if (!m_author)
        return out;
    const QColor color = QVColors::textOnBackground();
    const QTextCharFormat label = charFormat(UIDefs::fontOfSize(14), color);
    const QTextCharFormat value = charFormat(UIDefs::boldFontOfSize(14), color);
    // Writes a label and then runs fill at once to append the value. Because fill never outlives
    // the call, the lambdas below can capture by reference.
    const auto line = [&](const QString& key, const std::function<void()>& fill) {
        out.append(Localization::shared().labelled(L(key)), label);
        fill();
    };
    line(QStringLiteral("commentsLanguage"), [&] {
        const QString& country = m_author->commentsCountryCode();
        // The flag and the space after it are added only if there is an image; without a country
        // or a picture, the language follows the label directly.
        const QPixmap flag = country.isEmpty() ? QPixmap() : FlagViewX::imageForCountry(country);
        if (!flag.isNull()) {
            out.appendCenteredImage(flag, QSizeF(22, 16));
            out.append(QStringLiteral(" "));
        }
        out.append(m_author->commentsLang(), value);
    });
    out.append(QStringLiteral("\n"));
    line(QStringLiteral("Ranking"), [&] {
        out.append(L(m_author->resultType() == 2 ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer")),
                   value);
    });
    out.append(QStringLiteral("\n"));
    line(QStringLiteral("bidsConventions"), [&] {
        out.append(profileName(ConventionManager::shared().getBidsConventionProfileNameWithId(
                       m_author->bidsConventionProfil())),
                   value);
    });
    out.append(QStringLiteral("\n"));
    line(QStringLiteral("availableTournaments"), [&] {
        // The author's current tournament, if there is one, counts as under way. With 12 in total
        // and 4 played the line then reads "7 / 12".
        const qint64 available = availableCount(m_author->nbTournamentTotal(), m_author->nbTournamentPlayed(),
                                                m_author->tournament() != nullptr);
        out.append(
            QStringLiteral("%1 / %2").arg(formatInt(available), formatInt(m_author->nbTournamentTotal())),
            value);
    });
    return out;
}

void QVXAuthorViewController::update() {
    loadViewIfNeeded();
    const QString protocol = QVCore::sharedCore().coreServer().protocolStr();
    const QString host = QVCore::sharedCore().getServerRootURL();
    const QString address =
        m_author && m_author->avatarBackgroundURL()
            ? QVXCommentedDealsViewController::avatarAddress(protocol, host, *m_author->avatarBackgroundURL())
            : QString();
    if (address.isEmpty())
        m_avatar->clearImage();
    else
        m_avatar->setURL(address, false);
    m_nameLabel->setText(m_author ? m_author->name() : QString());
    m_descr->setText(attrText());
    static_cast<PresentationScroll*>(m_descrScroll)->refit();
    m_stats->setText(attrText2());
    const TournamentPtr tournament = m_author ? m_author->tournament() : nullptr;
    m_playButton->setTitle(
        L(tournament && !tournament->played() ? QStringLiteral("Resume") : QStringLiteral("Play")));
    m_playButton->setVisible(m_author != nullptr);
}

void QVXAuthorViewController::setData(const AuthorCommentsPtr& author) {
    m_author = author;
    // Runs the full refresh, so a screen that is already visible can be given another author.
    viewWillAppear();
}

void QVXAuthorViewController::screenSetupChanged() {
    if (const AuthorSetup* setup = screenSetup<AuthorSetup>())
        setData(setup->author);
}

void QVXAuthorViewController::viewWillAppear() {
    update();
    // Each call takes a new number, and an answer is used only if its number is still the latest.
    // If request 1 answers after request 2 was sent, it is dropped and cannot put the former
    // author's archives in the list. Counting before the author test also discards a pending
    // answer when the author is removed.
    const quint64 generation = ++m_generation;
    if (!m_author)
        return;
    const QPointer<QVXAuthorViewController> self(this);
    // Only the first kArchivesCount archives are requested; the rest are left to the screen that
    // onArchives opens with the same category 9 and author.
    QVCore::sharedCore().starters().getArchives(
        9, 0, kArchivesCount, m_author->authorID(),
        [self, generation](const std::optional<Archives>& archives, const ErrorPtr&) {
            if (!self || generation != self->m_generation)
                return;
            // A failure shows as no archives; it is not reported.
            Archives empty;
            // A missing answer is replaced by an empty list because storing none would mean "still
            // waiting" and leave the activity indicator turning.
            empty.setArchives(QList<TournamentArchivePtr>());
            self->setArchives(archives ? archives : std::optional<Archives>(empty));
            self->updateTableFrame();
        });
}

void QVXAuthorViewController::setArchives(std::optional<Archives> archives) {
    m_archives = std::move(archives);
    // Row numbers refer to the list just replaced, so the highlight is dropped with it.
    m_selectedRow = -1;
    // Before the view is loaded there is no table to fill; the archives are only stored, and
    // initView shows them later.
    if (isViewLoaded())
        reloadTable();
}

void QVXAuthorViewController::reloadTable() {
    // Rows start anew: cell widgets outlive clearContents, and go only at the next turn of the loop.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QWidget* cell = m_table->cellWidget(row, 0)) {
            cell->hide();
            m_table->removeCellWidget(row, 0);
        }
    m_table->setRowCount(0);
    m_table->clearSpans();
    const int rows = rowCount(m_archives);
    m_table->setRowCount(rows);
    const QList<TournamentArchivePtr> list =
        m_archives && m_archives->archives() ? *m_archives->archives() : QList<TournamentArchivePtr>();
    const int n = int(list.size());
    for (int row = 0; row < rows; ++row) {
        if (!m_archives) {
            m_table->setSpan(row, 0, 1, 4);
            auto* cell = new QWidget;
            cell->setStyleSheet(QStringLiteral("background: white;"));
            auto* layout = new QHBoxLayout(cell);
            auto* indicator = new QVXActivityIndicator(cell);
            indicator->setObjectName(QStringLiteral("indicator"));
            indicator->setFixedSize(32, 32);
            layout->addWidget(indicator, 0, Qt::AlignCenter);
            indicator->stopAnimating();
            indicator->startAnimating();
            m_table->setCellWidget(row, 0, cell);
        } else if (m_archives->totalSize() == 0) {
            m_table->setSpan(row, 0, 1, 4);
            auto* item = new QTableWidgetItem(L(QStringLiteral("NoArchives")));
            item->setForeground(QVColors::orange());
            item->setFont(UIDefs::fontOfSize(16));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, 0, item);
        } else if (row < n) {
            if (list.at(row))
                fillArchiveRow(row, *list.at(row), row == m_selectedRow);
        } else {
            m_table->setSpan(row, 0, 1, 4);
            auto* more = new QVXRoundedButton;
            more->setObjectName(QStringLiteral("voirPlus"));
            more->setTitle(L(QStringLiteral("voirPlus")));
            more->setColor(QVColors::buttonGrey());
            more->setTitleColor(Qt::white);
            more->setFont(UIDefs::buttonFontMedium());
            more->setCommon(true);
            more->setTextIsCentered(true);
            more->setFixedSize(220, 40);
            connect(more, &QAbstractButton::clicked, this, &QVXAuthorViewController::onArchives);
            auto* cell = new QWidget;
            cell->setStyleSheet(QStringLiteral("background: white;"));
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(0, 4, 0, 4);
            layout->addWidget(more, 0, Qt::AlignCenter);
            m_table->setCellWidget(row, 0, cell);
        }
    }
    layoutColumns();
}

void QVXAuthorViewController::layoutColumns() {
    const int columns = int(m_legends.size());
    QList<int> needs(columns, 0);
    for (int column = 0; column < columns; ++column) {
        needs[column] =
            QFontMetrics(m_legends.at(column)->font()).horizontalAdvance(m_legends.at(column)->text());
        for (int row = 0; row < m_table->rowCount(); ++row) {
            const QTableWidgetItem* item = m_table->item(row, column);
            if (item && m_table->columnSpan(row, column) == 1)
                needs[column] =
                    std::max(needs.at(column), QFontMetrics(item->font()).horizontalAdvance(item->text()));
        }
        needs[column] += kCellPadding;
    }
    const QList<int> widths = columnWidths(m_table->viewport()->width() - kArrowColumn, needs);
    for (int column = 0; column < columns; ++column) {
        m_table->horizontalHeader()->resizeSection(column, widths.at(column));
        m_legends.at(column)->setFixedWidth(widths.at(column));
    }
}

bool QVXAuthorViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return QVXViewController::eventFilter(watched, event);
}

void QVXAuthorViewController::fillArchiveRow(int row, const TournamentArchive& archive, bool selected) {
    const qint64 played = archive.listPlayedDeals() ? archive.listPlayedDeals()->size() : 0;
    // One text for each of the four columns, in the order of the legends, with the arrow last. The
    // date is taken after conversion to local time, so 23:30 UTC counts as the next day in a zone
    // one hour ahead.
    const QStringList texts{
        QLocale().toString(archive.date().toLocalTime().date(), QLocale::ShortFormat),
        QVXArchiveViewController::archiveResult(archive.result(), archive.resultType(), played),
        rankText(archive), QStringLiteral("›")};
    // Being selected outranks being finished: a selected row is orange in either state, and only
    // then does an unfinished one differ from a finished one by its shade.
    const QColor background = selected               ? QVColors::orange()
                              : archive.isFinished() ? QColor(Qt::white)
                                                     : QVColors::lightBackground();
    const QColor text = selected ? QColor(Qt::white) : QVColors::textOnBackground();
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts.at(column));
        item->setFont(UIDefs::fontOfSize(14));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(column == 3 && !selected ? QColor(Qt::gray) : text);
        item->setBackground(background);
        item->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(row, column, item);
    }
}

void QVXAuthorViewController::selectRow(int row) {
    // A cleared selection opens nothing.
    if (row < 0 || !m_archives || !m_archives->archives())
        return;
    const QList<TournamentArchivePtr>& list = *m_archives->archives();
    const int n = int(list.size());
    // A row past the list is the button row if any archives are loaded. With none loaded, a click
    // on the single row opens nothing from here.
    if (row >= n) {
        if (n >= 1)
            onArchives();
    } else if (const TournamentArchivePtr& archive = list.at(row)) {
        const QJsonArray deals = archive->listPlayedDeals().value_or(QJsonArray());
        // With no deal played there is no result to show. onPlay works from the author's current
        // tournament, not from the clicked archive.
        if (deals.isEmpty()) {
            onPlay();
        } else {
            const QJsonValue last = deals.last();
            DealResultSetup setup;
            setup.categoryID = 9;
            setup.isClosedOrPlayed = archive->isFinished();
            setup.author = m_author;
            setup.isFromArchive = true;
            // The ID may be stored as a JSON string or as a number, while the setup takes a
            // string, so a number such as 1234 is converted to "1234". The last deal in the list
            // is the one opened.
            setup.dealID = last.isString() ? last.toString() : QString::number(last.toInteger());
            showInMainScreen(this, ScreenFactory::create(DealResultScreen::kScreenClass, setup));
        }
    }
    // Tested again because onPlay may have emptied m_archives through setArchives. The list and
    // archive references taken above are then no longer valid, and there is no row left to
    // highlight.
    if (m_archives) {
        m_selectedRow = row;
        reloadTable();
    }
}

void QVXAuthorViewController::onArchives() {
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    // Hands over the same category and author as the short list, so the full screen shows the
    // archives of this author too.
    main->showViewController(
        ScreenFactory::create(QVXArchiveViewController::kScreenClass, CategorySetup{9, m_author}));
}

void QVXAuthorViewController::onPlay() {
    if (!m_author)
        return;
    if (m_author->nbTournamentPlayed() == m_author->nbTournamentTotal()) {
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("errorNoMoreCommentedTournaments")),
                                                       L(QStringLiteral("Ok")), nullptr);
        return;
    }
    const TournamentPtr tournament = m_author->tournament();
    if (tournament && tournament->result() && tournament->result()->nbDealPlayed() > 0) {
        DealResultSetup setup;
        setup.categoryID = tournament->categoryID();
        setup.isClosedOrPlayed = tournament->isClosedOrPlayed();
        setup.dealID = tournament->lastPlayedDeal();
        setup.author = m_author;
        showInMainScreen(this, ScreenFactory::create(DealResultScreen::kScreenClass, setup));
        return;
    }
    if (!tournament)
        setArchives(std::nullopt);
    const bool newTournament = m_playButton->title() == L(QStringLiteral("Play"));
    if (newTournament && m_author->commentsLangCode().toLower() != EnvInfo::getCurrentLanguage().toLower()) {
        const QPointer<QVXAuthorViewController> self(this);
        QVXPopupManager::sharedManager().showChoicePopup(
            L(QStringLiteral("Warning")),
            Localization::format(L(QStringLiteral("CommentLangsMismatch")), {m_author->commentsLang()}),
            L(QStringLiteral("Continue")), L(QStringLiteral("Cancel")),
            [self] {
                // A button with a handler leaves its popup up: it would stay over the table.
                QVXPopupManager::sharedManager().closePopup();
                if (self)
                    self->startTournament();
            },
            nullptr);
        return;
    }
    startTournament();
}

void QVXAuthorViewController::startTournament() {
    // Checked again because this may run from the popup, and the author could have been replaced
    // or removed while it was open.
    if (!m_author)
        return;
    // The callback holds the author and the activity hold but not the screen, so the answer is
    // handled even if the screen has been closed meanwhile. The hold is released before the table
    // or the error is shown; it is mutable because releasing changes the captured object.
    QVCore::sharedCore().starters().playCommentedDealsTournament(
        m_author->authorID(),
        [author = m_author, busy = mainWindow().holdActivity()](const std::optional<TableTournament>& answer,
                                                                const ErrorPtr& error) mutable {
            busy.release();
            openTable(answer, author, error);
        });
}

void QVXAuthorViewController::openTable(const std::optional<TableTournament>& answer,
                                        const AuthorCommentsPtr& author, const ErrorPtr& error) {
    // An answer without a table is treated like no answer and goes to the error handler, so the
    // opening step below always has a table to work with.
    if (!answer || !answer->table()) {
        mainWindow().handleError(error);
        return;
    }
    GameTableOpening::show(*answer, author);
}

void QVXAuthorViewController::updateTableFrame() {
    if (!isViewLoaded())
        return;
    // Under 600 the list takes the pane's whole width, which a row's three texts need in a small
    // window; the title keeps clear of the edge.
    const bool narrow = width() < kTableWidth;
    m_archivesBox->setFixedWidth(narrow ? std::max(0, width()) : kTableWidth);
    m_archivesLabel->setIndent(narrow ? 12 : 0);
    // A narrow pane keeps its width for the name and the presentation beside a smaller picture.
    const int picture = width() < kNarrowPane ? 64 : 96;
    if (m_avatar->width() != picture)
        m_avatar->setFixedSize(picture, picture);
}

void QVXAuthorViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    updateTableFrame();
}

} // namespace qv
