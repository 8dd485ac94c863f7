/*
 * Declares the free-training screen, which shows totals per mode and a table of recent
 * tournaments. The update methods can be called again at any time after initView, and each redraws
 * its part from the session's or the screen's current data. Subviews are exposed through read-only
 * getters that return null before initView.
 */
#pragma once

#include "records/Archives.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class QVXRoundedButton;

// Free training: totals and play and reset buttons for IMP and match points, and the last ten
// free-training tournaments.
class QVXTrainingViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTrainingViewController");
    // Passed with the archive request, the reset and the setup of the full archive screen, so all
    // three concern the same category.
    static constexpr qint64 kCategory = 1;

    explicit QVXTrainingViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    const std::optional<Archives>& archives() const { return m_archives; }

    QLabel* IMP_DealsNumber() const { return m_impDeals; }
    QLabel* IMP_Cumul() const { return m_impCumul; }
    QLabel* MP_DealsNumber() const { return m_mpDeals; }
    QLabel* MP_Cumul() const { return m_mpCumul; }
    QVXRoundedButton* resetIMPButton() const { return m_resetIMP; }
    QVXRoundedButton* resetMPButton() const { return m_resetMP; }
    QVXRoundedButton* playIMPButton() const { return m_playIMP; }
    QVXRoundedButton* playPairButton() const { return m_playPair; }
    QTableWidget* archivesTableView() const { return m_table; }

    // Requests the summary instead of drawing when the session holds none.
    void updateTop();
    void updateCumul(qint64 count, double cumul, qint64 type);
    void updateArchives();
    void updatePlayButton();
    void playWithType(qint64 type);
    void onReset(QVXRoundedButton* button);
    void onArchives();
    // A click on a row; -1 for none.
    void selectRow(int row);

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The three out parameters receive widgets owned by the returned panel.
    QWidget* makeBlock(qint64 type, QLabel** deals, QLabel** cumul, QVXRoundedButton** reset);
    void reloadTable();
    void fitPlayFonts();

    // Empty until the first successful answer; a later failure keeps the old list.
    std::optional<Archives> m_archives;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_impDeals = nullptr;
    QLabel* m_impCumul = nullptr;
    QLabel* m_mpDeals = nullptr;
    QLabel* m_mpCumul = nullptr;
    QVXRoundedButton* m_resetIMP = nullptr;
    QVXRoundedButton* m_resetMP = nullptr;
    QVXRoundedButton* m_playIMP = nullptr;
    QVXRoundedButton* m_playPair = nullptr;
    QTableWidget* m_table = nullptr;
    QWidget* m_blocksBox = nullptr;
    // Set at the first appearance and never cleared, so the observer is added once.
    bool m_observing = false;
    // A newer archive request supersedes an older one.
    quint64 m_archivesGeneration = 0;
};

} // namespace qv
