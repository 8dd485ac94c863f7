#pragma once

#include "live/LiveDisplaySettings.h"
#include "ui/kit/CardArt.h"
#include "ui/live/QVXTVViewController.h"

#include <QList>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qv {

class LivePanelHost;
class QVXCheckToggleButton;
class QVXScroller;

// The live bar's display settings: hands as diagrams or as card fans, and whether played cards stay
// shown. The choices live in the user defaults only; each change makes the board apply them.
class QVXTVSettingsViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVSettingsViewController");

    explicit QVXTVSettingsViewController(LivePanelHost* host, QWidget* parent = nullptr);
    ~QVXTVSettingsViewController() override;
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void refreshDisplay();
    void onDiagram();
    void onCards();
    void onPlayedCardsLabel();
    void playedCardsChanged(QVXCheckToggleButton* checkBox);
    void windowResized() override;

    // The framing of a mode button as the panel set it.
    static int borderWidth(const QPushButton* button);
    static double alpha(const QPushButton* button);
    // The cards the fan picture shows.
    static QList<CardArt::Face> cardsPreviewFaces();

    QLabel* typeLabel() const { return m_typeLabel; }
    QPushButton* modeDiagramBtn() const { return m_modeDiagramBtn; }
    QPushButton* modeCardsBtn() const { return m_modeCardsBtn; }
    QLabel* playedCardsLabel() const { return m_playedCardsLabel; }
    QVXCheckToggleButton* playedCardsCheckBox() const { return m_playedCardsCheckBox; }
    QScrollArea* scrollView() const { return m_scrollView; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(QVXTVLiveDisplayType type);
    void frame(QPushButton* button, bool chosen);
    // The two pictures in a row where the panel is wide enough, else one under the other.
    void arrangeModes();

    LivePanelHost* m_host;
    QScrollArea* m_scrollView = nullptr;
    QVXScroller* m_verticalScroller = nullptr;
    QWidget* m_contentView = nullptr;
    QBoxLayout* m_modes = nullptr;
    QLabel* m_typeLabel = nullptr;
    QPushButton* m_modeDiagramBtn = nullptr;
    QPushButton* m_modeCardsBtn = nullptr;
    QLabel* m_playedCardsLabel = nullptr;
    QVXCheckToggleButton* m_playedCardsCheckBox = nullptr;
};

} // namespace qv
