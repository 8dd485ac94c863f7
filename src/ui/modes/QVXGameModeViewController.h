/*
 * Declares a scrollable page of game-mode cards. The modes built for the current type are held in
 * one list and the cells that show them in another, and a private step fills a cell from its mode.
 * Outside callers can read the modes, cells and inner widgets through the getters, but they steer
 * the page only through the type, the rebuild calls and the rankings action.
 */
#pragma once

#include "modes/GameModeCard.h"
#include "ui/modes/QVXGameMode.h"
#include "ui/shell/QVXViewController.h"

#include <QColor>
#include <QFont>
#include <QList>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qv {

class QVXGameModeCell;
class QVXRoundedButton;
class QVXScroller;

// The chooser of game modes: one page of cards (0 tournaments, 1 practice, 3 federations), rebuilt
// at each showing; counts are read when a card is drawn and again when fresh badges arrive.
class QVXGameModeViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXGameModeViewController");
    static constexpr float kCellMaxHeight = 145;

    explicit QVXGameModeViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    int type() const { return m_type; }
    void setType(int type);

    // Hands out the live list by reference, so a caller that needs the modes beyond the next
    // rebuild has to copy them.
    const QList<QVXGameMode>& gameModes() const { return m_gameModes; }
    QColor colorType() const { return m_colorType; }
    bool showRankingView() const { return m_showRankingView; }
    // The widget pointers start as null and the getters return them unchecked, so a caller that
    // may come before the view is built must test them.
    QLabel* pageTitle() const { return m_pageTitle; }
    QWidget* rankingView() const { return m_rankingView; }
    int rankingViewH() const { return m_rankingViewH; }
    int rankingViewTop() const { return m_rankingViewTop; }
    QVXRoundedButton* rankingsBtn() const { return m_rankingsBtn; }
    // The list is a copy, but its pointers are the page's own cells and are only good while those
    // cells exist.
    QList<QVXGameModeCell*> cells() const { return m_cells; }
    QScrollArea* tableView() const { return m_scroll; }

    void buildDatasItems();
    void reloadPage();
    void onRankingsBtn();

    void viewWillAppear() override;
    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVXGameMode modeForCard(const GameModeCard& card);
    void run(const GameModeCard& card);
    void fillCell(QVXGameModeCell* cell, const QVXGameMode& mode);
    void fitRows();

    int m_type = 0;
    QList<QVXGameMode> m_gameModes;
    QColor m_colorType;
    QFont m_cellTitleFont;
    QFont m_cellDescrFont;
    QColor m_cellTitleColor;
    QColor m_cellDescrColor;
    bool m_showRankingView = false;
    int m_rankingViewH = 0;
    int m_rankingViewTop = 10;

    QLabel* m_pageTitle = nullptr;
    QWidget* m_rankingView = nullptr;
    QVBoxLayout* m_rootLayout = nullptr;
    QVXRoundedButton* m_rankingsBtn = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVXScroller* m_verticalScroller = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QVXGameModeCell*> m_cells;
};

} // namespace qv
