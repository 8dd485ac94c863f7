/*
 * Shows an author's comments on a deal: the text on the bidding, a board with the four hands
 * around the auction, then the text on the card play. initView builds the widgets, has update fill
 * them from the setup and leaves them transparent; viewDidAppear then sizes the texts and fades
 * everything in. The setup also decides which buttons exist and where they lead. Replaying and
 * moving to the next deal are requests whose answers arrive later and end in openTable, which does
 * not depend on this page still being there.
 */
#include "ui/lessons/QVXDealCommentViewController.h"

#include "model/ReplayRules.h"
#include "platform/Localization.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/kit/AttributedLabel.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/DealCommentText.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/HandDisplay.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qv {

namespace {

// The hand areas: North and South across the top and bottom, East and West upright at the sides.
constexpr QSize kLineHand(280, 128);
constexpr QSize kSideHand(68, 224);
constexpr int kBoardMargin = 10;
constexpr double kSequenceRowPitch = 1.08;

QVXMainWindowController& mainWindow() {
    return QVXMainWindowController::wController();
}

QVXRoundedButton* roundedButton(QWidget* parent, const QString& name, const QString& title,
                                const QColor& color) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setFont(UIDefs::buttonFontMedium());
    button->setColor(color);
    button->setCommon(true);
    button->setTextIsCentered(true);
    return button;
}

} // namespace

QVXDealCommentViewController::QVXDealCommentViewController(DealCommentSetup setup, QWidget* parent)
    : QVXViewController(parent)
    , m_setup(std::move(setup)) {}

QVXDealCommentViewController::~QVXDealCommentViewController() {
    // The card views live in the scenes: the hands go first.
    qDeleteAll(m_hands);
    m_hands.clear();
}

// Ties kScreenClass to this page, so that ScreenFactory can build it from a DealCommentSetup
// without its caller knowing the class.
void QVXDealCommentViewController::registerScreen() {
    ScreenFactory::registerScreen<DealCommentSetup>(
        kScreenClass, [](const DealCommentSetup& setup) { return new QVXDealCommentViewController(setup); });
}

QVXDealCommentViewController::ButtonMode QVXDealCommentViewController::buttonMode(bool showButtons,
                                                                                  bool showCloseButton) {
    // The full row wins: with both flags set there is no separate close button.
    if (showButtons)
        return ButtonMode::Full;
    return showCloseButton ? ButtonMode::CloseOnly : ButtonMode::None;
}

bool QVXDealCommentViewController::nothingLeft(bool isLastDeal, const AuthorComments* author) {
    // With 12 tournaments in total, 12 played on the last deal gives true and 11 gives false. A
    // missing author gives false as well, and so does a deal that is not the last, whatever the
    // counts.
    return isLastDeal && author && author->nbTournamentPlayed() >= author->nbTournamentTotal();
}

// Width of both comment texts. A root wider than kWideRoot gives them three quarters of the
// content, so 1001 becomes 751 after rounding; a root of exactly kWideRoot or less keeps them as
// wide as the board.
int QVXDealCommentViewController::commentWidth(int rootWidth, int contentWidth, int boardWidth) {
    if (rootWidth > kWideRoot)
        return int(std::lround(double(contentWidth) * 0.75));
    return boardWidth;
}

void QVXDealCommentViewController::initView() {
    setLayerColor(Qt::white);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 12, 0, 0);
    root->setSpacing(0);
    m_titleLabel = new QLabel(L(QStringLiteral("Comments")), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(titlePalette);
    root->addWidget(m_titleLabel);
    root->addSpacing(8);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long text makes the page taller and the
    // missing horizontal bar hides nothing that the layout can wrap.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("contentView"));
    m_content->setStyleSheet(QStringLiteral("#contentView { background: white; }"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(18);
    m_commentBids = new QWidget(m_content);
    m_commentBids->setObjectName(QStringLiteral("commentBids"));
    m_commentCards = new QWidget(m_content);
    m_commentCards->setObjectName(QStringLiteral("commentCards"));
    // fillField puts its lines into the layout it finds on the field, so both fields need theirs
    // before update runs.
    for (QWidget* field : {m_commentBids, m_commentCards}) {
        auto* lines = new QVBoxLayout(field);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(14);
    }
    // Creates m_board, which is added to the column between the two texts below.
    makeBoard();
    // Centred by stretches: an aligned item would not wrap its text to its width.
    const auto centred = [column](QWidget* field) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(field);
        row->addStretch(1);
        column->addLayout(row);
    };
    centred(m_commentBids);
    column->addWidget(m_board, 0, Qt::AlignHCenter);
    centred(m_commentCards);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    root->addWidget(m_scroll, 1);
    makeButtons(root);

    // Needs the scenes and the auction view from makeBoard and the layouts of both text fields,
    // hence its place after all the building.
    update();
    // The three parts start invisible and stay so until the fade in viewDidAppear raises their
    // opacity. Each widget owns its effect.
    for (QWidget* faded : {m_board, m_commentBids, m_commentCards}) {
        auto* effect = new QGraphicsOpacityEffect(faded);
        effect->setOpacity(0);
        faded->setGraphicsEffect(effect);
    }
}

// Builds the felt as a grid of three by three cells: the hands take the middle of each side, the
// auction takes the centre and the corners stay empty. The hands themselves are made later, in
// update.
void QVXDealCommentViewController::makeBoard() {
    m_board = new QWidget(m_content);
    m_board->setObjectName(QStringLiteral("board"));
    m_board->setAutoFillBackground(true);
    QPalette felt = m_board->palette();
    felt.setColor(QPalette::Window, QColor(47, 68, 3));
    m_board->setPalette(felt);
    auto* grid = new QGridLayout(m_board);
    grid->setContentsMargins(kBoardMargin, kBoardMargin, kBoardMargin, kBoardMargin);
    grid->setSpacing(4);
    // Names and cells are indexed by seat, clockwise from the top, so even seats get the wide box
    // and odd seats the upright one. A cell is written as column, then row: seat 1 at (2, 1) lands
    // in row 1, column 2, which is why addWidget is given y before x.
    static const std::array<const char*, 4> kNames{"vTop", "vRight", "vBottom", "vLeft"};
    static const std::array<QPoint, 4> kCells{QPoint(1, 0), QPoint(2, 1), QPoint(1, 2), QPoint(0, 1)};
    for (size_t seat = 0; seat < 4; ++seat) {
        const QSize box = seat % 2 == 0 ? kLineHand : kSideHand;
        // Scene, view and scene rectangle share one size, so a scene unit is a pixel and the hand
        // area cannot scroll.
        m_scenes[seat] = std::make_unique<QGraphicsScene>(0, 0, box.width(), box.height());
        auto* view = new QGraphicsView(m_scenes[seat].get(), m_board);
        view->setObjectName(QLatin1String(kNames[seat]));
        view->setFrameShape(QFrame::NoFrame);
        view->setStyleSheet(QStringLiteral("background: transparent;"));
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        view->setFocusPolicy(Qt::NoFocus);
        view->setFixedSize(box);
        view->setSceneRect(m_scenes[seat]->sceneRect());
        m_areas[seat] = view;
        grid->addWidget(view, kCells[seat].y(), kCells[seat].x(), Qt::AlignCenter);
    }
    m_sequence = new QVXBidSequenceViewController(m_board);
    m_sequence->setObjectName(QStringLiteral("sequence"));
    m_sequence->setBgColor(Qt::transparent);
    // Rows apart: the opening call would otherwise reach down beside the calls of the next row.
    m_sequence->setRowPitch(kSequenceRowPitch);
    // Fills the space between the four hands: as wide as the top hand and as high as a side hand.
    // update may raise the height.
    m_sequence->setFixedSize(kLineHand.width(), kSideHand.height());
    grid->addWidget(m_sequence, 1, 1);
}

void QVXDealCommentViewController::makeButtons(QVBoxLayout* root) {
    // All three buttons are made first, and the mode below then lays them out, deletes some or
    // hides them.
    m_btnReplay = roundedButton(this, QStringLiteral("btnReplay"), L(QStringLiteral("Play again")),
                                QVColors::buttonGrey());
    m_btn1 =
        roundedButton(this, QStringLiteral("btn1"), L(QStringLiteral("Ranking")), QVColors::buttonGrey());
    m_btn2 = roundedButton(this, QStringLiteral("btn2"), L(QStringLiteral("Next Deal")), QVColors::green());
    switch (buttonMode(m_setup.showButtons, m_setup.showCloseButton)) {
    case ButtonMode::Full: {
        m_buttonRow = new QWidget(this);
        m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
        auto* row = new QHBoxLayout(m_buttonRow);
        row->setContentsMargins(12, 6, 12, 12);
        row->setSpacing(12);
        row->addStretch(1);
        // The title is changed before the loop, which derives the button's width from it.
        if (m_setup.isLastDeal)
            m_btn2->setTitle(L(QStringLiteral("Next Tournament")));
        for (QVXRoundedButton* button : {m_btnReplay, m_btn1, m_btn2}) {
            button->setParent(m_buttonRow);
            // The title, its margins and the rounded ends.
            const int title = QFontMetrics(UIDefs::buttonFontMedium()).horizontalAdvance(button->title());
            button->setIgnoreRadiusForText(true);
            button->setAlignment(Qt::AlignCenter);
            // A title 80 pixels wide would need 136 and gets the minimum of 150; one of 120 gets
            // 176.
            button->setFixedSize(std::max(150, title + 56), 50);
            row->addWidget(button);
        }
        row->addStretch(1);
        root->addWidget(m_buttonRow);
        connect(m_btnReplay, &QAbstractButton::clicked, this, &QVXDealCommentViewController::onReplay);
        connect(m_btn1, &QAbstractButton::clicked, this, &QVXDealCommentViewController::onRanking);
        // Decided once, when the page is built: the button either explains that nothing is left or
        // asks for the next deal.
        if (nothingLeft(m_setup.isLastDeal, m_setup.author.get()))
            connect(m_btn2, &QAbstractButton::clicked, this, &QVXDealCommentViewController::noMoreCommented);
        else
            connect(m_btn2, &QAbstractButton::clicked, this, &QVXDealCommentViewController::onNextDeal);
        return;
    }
    case ButtonMode::CloseOnly:
        // The remaining button serves as the close button. The pointers are cleared so that
        // nothing can reach the deleted ones.
        delete m_btnReplay;
        delete m_btn1;
        m_btnReplay = nullptr;
        m_btn1 = nullptr;
        m_btn2->setTitle(L(QStringLiteral("Close")));
        m_btn2->setFixedSize(300, 50);
        root->addSpacing(4);
        root->addWidget(m_btn2, 0, Qt::AlignHCenter);
        root->addSpacing(4);
        connect(m_btn2, &QAbstractButton::clicked, this, &QVXDealCommentViewController::onClose);
        return;
    case ButtonMode::None:
        // Hidden, taking no room.
        for (QVXRoundedButton* button : {m_btnReplay, m_btn1, m_btn2})
            button->hide();
        return;
    }
}

void QVXDealCommentViewController::fillField(QWidget* field, const QList<AttributedText>& paragraphs) {
    QLayout* lines = field->layout();
    // takeAt hands over the layout item but not the label it holds, so both are deleted. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AttributedText& paragraph : paragraphs) {
        auto* line = new AttributedLabel(field);
        line->setText(paragraph);
        lines->addWidget(line);
    }
}

// Refills the page from the setup and can be called again. It hides QWidget::update(), so an
// unqualified update() in this class rebuilds the content instead of scheduling a repaint. Without
// a comment just the two text fields are refreshed, and the hands and the auction stay as they
// are.
void QVXDealCommentViewController::update() {
    const DealComment* comment = m_setup.comment.get();
    fillField(m_commentBids, DealCommentText::bids(comment));
    fillField(m_commentCards, DealCommentText::cards(comment));
    if (!comment)
        return;
    // The scenes are kept between calls, so the previous hands have to go before new ones are put
    // into them.
    qDeleteAll(m_hands);
    m_hands.clear();
    for (qint64 seat = 0; seat < 4; ++seat) {
        auto* hand = new HandDisplay(m_scenes[size_t(seat)].get());
        hand->createCardsForPlayer(seat, seat, nullptr, comment->deal(), 0, false, false);
        m_hands.append(hand);
    }
    m_sequence->setDeal(comment->deal());
    // A long auction makes the board taller rather than scroll its first calls out of sight.
    m_sequence->setFixedHeight(std::max(kSideHand.height(), m_sequence->heightForBids(kLineHand.width())));
}

// Builds the text anew from the setup rather than reading the labels, so it does not depend on the
// view having been built.
QString QVXDealCommentViewController::bidsText() const {
    return DealCommentText::plainText(DealCommentText::bids(m_setup.comment.get()));
}

QString QVXDealCommentViewController::cardsText() const {
    return DealCommentText::plainText(DealCommentText::cards(m_setup.comment.get()));
}

void QVXDealCommentViewController::updateHandsFrame() {
    for (HandDisplay* hand : std::as_const(m_hands))
        hand->updateForComment([] {}, nullptr);
}

void QVXDealCommentViewController::windowDidResized() {
    // A resize can arrive before initView has made the scroll area, the board and the text fields
    // used below.
    if (!isViewLoaded())
        return;
    // The viewport is measured rather than the scroll area, which leaves out the vertical scroll
    // bar. The board's own width comes from its grid: 68 + 280 + 68 for the columns, 8 for the
    // gaps and 20 for the margins, 444 in total.
    const int width = commentWidth(this->width(), m_scroll->viewport()->width(), m_board->sizeHint().width());
    m_commentBids->setFixedWidth(width);
    m_commentCards->setFixedWidth(width);
}

void QVXDealCommentViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    windowDidResized();
}

// Runs at each appearance: the widths and the hands are brought up to date every time, but the
// fade belongs to the first one.
void QVXDealCommentViewController::viewDidAppear() {
    m_sequence->windowResized();
    windowDidResized();
    // The animation object is kept after it stops, so m_fade stays set and a return to this page
    // does not start a second fade.
    if (!m_fade) {
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(1000);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Opacity rises evenly over the second, reaching 0.5 after 500 milliseconds. The cast
        // skips a widget that has no opacity effect.
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            for (QWidget* faded : {m_board, m_commentBids, m_commentCards})
                if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(faded->graphicsEffect()))
                    effect->setOpacity(value.toDouble());
        });
        // Drawn straight once visible: an effect renders its widget through a pixmap.
        connect(fade, &QVariantAnimation::finished, this, [this] {
            for (QWidget* faded : {m_board, m_commentBids, m_commentCards})
                faded->setGraphicsEffect(nullptr);
        });
        m_fade = fade;
        fade->start();
    }
    updateHandsFrame();
}

// Asks how to replay before anything is requested: the whole deal, the cards alone where that is
// possible, or cancel. Without an author the button does nothing.
void QVXDealCommentViewController::onReplay() {
    if (!m_setup.author)
        return;
    auto* popup = new QVXPopupBasic;
    popup->nbBtnByLine = 1;
    popup->titleStr = L(QStringLiteral("Play again"));
    // The popup belongs to the main window and may still be open when this page is gone, so its
    // handlers hold a guarded pointer and test it before replaying.
    const QPointer<QVXDealCommentViewController> self(this);
    // Makes the handler for one choice. It closes the popup first, then starts the replay with or
    // without the bidding.
    const auto choice = [self](bool skipBids) {
        return [self, skipBids](QVXRoundedButton*) {
            mainWindow().closePopup();
            if (self)
                self->replay(skipBids);
        };
    };
    popup->btnDatas = {
        QVXPopupButtonData::make(L(QStringLiteral("replayDeal")), choice(false), QVColors::buttonGrey())};
    if (cardsReplayable())
        popup->btnDatas.append(
            QVXPopupButtonData::make(L(QStringLiteral("replayCards")), choice(true), QVColors::buttonGrey()));
    popup->btnDatas.append(QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")), [](QVXRoundedButton*) { mainWindow().closePopup(); }, QVColors::red()));
    mainWindow().showPopup(popup);
}

bool QVXDealCommentViewController::cardsReplayable() const {
    // Without a comment there is no contract player to ask about, so the answer is no and the
    // popup leaves out the cards choice.
    return m_setup.comment && ReplayRules::canReplayCardsOnly(m_setup.comment->contractPlayer(), 0);
}

// The handler captures copies of the author and the cards flag, not this page, so the answer may
// come after the page has closed. That works because openTable is static.
void QVXDealCommentViewController::replay(bool skipBids) {
    QVCore::sharedCore().starters().replay(
        m_setup.dealID, 9, skipBids,
        [author = m_setup.author, cards = cardsReplayable(),
         busy = mainWindow().holdActivity()](const std::optional<TableTournament>& answer,
                                             bool replayDisabled, const ErrorPtr& error) mutable {
            busy.release();
            openTable(answer, author, replayDisabled, cards, error);
        });
}

// Requests a tournament by the same author and, like replay, keeps the page itself out of the
// handler.
void QVXDealCommentViewController::onNextDeal() {
    if (!m_setup.author)
        return;
    QVCore::sharedCore().starters().playCommentedDealsTournament(
        m_setup.author->authorID(),
        [author = m_setup.author, busy = mainWindow().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            // The answer here carries no replay flag, so the table opens with replay enabled and
            // the cards choice available.
            openTable(answer, author, false, true, error);
        });
}

// Common end of replay and onNextDeal. It opens the game table from the answer, or passes the
// error to the main window when there is no answer or the answer holds no table.
void QVXDealCommentViewController::openTable(const std::optional<TableTournament>& answer,
                                             const AuthorCommentsPtr& author, bool replayDisabled,
                                             bool cardsReplayable, const ErrorPtr& error) {
    if (!answer || !answer->table()) {
        mainWindow().handleError(error);
        return;
    }
    GameTableSetup setup = GameTableOpening::setupFor(*answer, author);
    // Set after setupFor has built the setup, so the caller's two flags have the last word.
    setup.replayDisabled = replayDisabled;
    setup.cardsReplayable = cardsReplayable;
    if (SessionShell* shell = QVCore::sharedCore().shell())
        shell->showGameTable(setup);
}

// Opens the result screen for this deal within the main screen that holds this page; without such
// a main screen nothing happens.
void QVXDealCommentViewController::onRanking() {
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    DealResultSetup setup;
    setup.dontUpdateTraining = true;
    setup.categoryID = 9;
    setup.dealID = m_setup.dealID;
    setup.isClosedOrPlayed = true;
    setup.author = m_setup.author;
    // The factory may return null, in which case the current page stays.
    if (QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass, setup))
        main->showViewController(screen, false, false);
}

// Goes back through the main screen when this page sits in one, otherwise through the main window.
void QVXDealCommentViewController::onClose() {
    if (MainScreen* main = mainScreenFor(this))
        main->showPrevious();
    else
        mainWindow().showPrevious();
}

// Takes the place of onNextDeal when nothingLeft is true, so no request is sent.
void QVXDealCommentViewController::noMoreCommented() {
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                   L(QStringLiteral("errorNoMoreCommentedTournaments")),
                                                   L(QStringLiteral("Ok")), nullptr);
}

} // namespace qv
