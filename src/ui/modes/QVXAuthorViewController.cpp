#include "ui/modes/QVXAuthorViewController.h"

#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "records/TournamentArchive.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* textLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
    return label;
}

} // namespace

QVXAuthorViewController::QVXAuthorViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXAuthorViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXAuthorViewController; });
}

void QVXAuthorViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    m_nameLabel = textLabel(this, UIDefs::lightFontOfSize(24));
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_presentation = textLabel(this, UIDefs::fontOfSize(15));
    m_presentation->setObjectName(QStringLiteral("presentation"));
    m_playButton = new QVXRoundedButton(this);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_playButton->setTitle(L(QStringLiteral("Play")));
    m_playButton->setFont(UIDefs::buttonFontBig());
    m_playButton->setColor(*UIDefs::colorForCategory(9, false));
    m_playButton->setTitleColor(Qt::white);
    m_playButton->setCommon(true);
    m_playButton->setTextIsCentered(true);
    m_playButton->setFixedSize(260, 50);
    connect(m_playButton, &QAbstractButton::clicked, this, &QVXAuthorViewController::onPlay);
    m_archivesTitle = textLabel(this, UIDefs::boldFontOfSize(16));
    m_archivesTitle->setText(L(QStringLiteral("Archives")));
    m_archives = new QListWidget(this);
    m_archives->setTabKeyNavigation(false);
    m_archives->setObjectName(QStringLiteral("archivesList"));
    m_archives->setFont(UIDefs::fontOfSize(14));
    m_archives->setFrameShape(QFrame::NoFrame);
    m_archives->setSelectionMode(QAbstractItemView::NoSelection);
    m_archives->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_nameLabel);
    column->addWidget(m_presentation);
    column->addWidget(m_playButton, 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(m_archivesTitle);
    column->addWidget(m_archives, 1);
}

void QVXAuthorViewController::setData(const AuthorCommentsPtr& author) {
    loadViewIfNeeded();
    m_author = author;
    const quint64 generation = ++m_generation;
    m_archives->clear();
    m_nameLabel->setText(author ? author->name() : QString());
    m_presentation->setText(author ? author->presentation() : QString());
    m_playButton->setVisible(author != nullptr);
    if (!author)
        return;
    const QPointer<QVXAuthorViewController> self(this);
    QVCore::sharedCore().starters().getArchives(
        9, 0, kArchivesCount, author->authorID(),
        [self, generation](const std::optional<Archives>& archives, const ErrorPtr&) {
            if (self && generation == self->m_generation)
                self->showArchives(archives);
        });
}

void QVXAuthorViewController::showArchives(const std::optional<Archives>& archives) {
    m_archives->clear();
    if (!archives || !archives->archives() || archives->archives()->isEmpty()) {
        m_archives->addItem(L(QStringLiteral("No results...")));
        return;
    }
    for (const TournamentArchivePtr& archive : *archives->archives()) {
        if (!archive)
            continue;
        const QString date = QLocale().toString(archive->date().toLocalTime().date(), QLocale::ShortFormat);
        const QString result = archive->rank() == -1
                                   ? QStringLiteral("-")
                                   : BridgeHelper::stringForResult(archive->result(), archive->resultType());
        m_archives->addItem(QStringLiteral("%1    %2").arg(date, result));
    }
}

void QVXAuthorViewController::onPlay() {
    if (!m_author)
        return;
    const QPointer<QVXAuthorViewController> self(this);
    QVCore::sharedCore().starters().playCommentedDealsTournament(
        m_author->authorID(),
        [self, busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            if (self)
                self->openTable(answer, error);
        });
}

void QVXAuthorViewController::openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error) {
    if (!answer || !answer->table()) {
        QVXMainWindowController::wController().handleError(error);
        return;
    }
    GameTableOpening::show(*answer, m_author);
}

} // namespace qv
