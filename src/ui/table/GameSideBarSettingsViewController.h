#pragma once

#include "records/PlayerSettings.h"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QSlider;

namespace qv {

class QVXSwitch;
class QVXClickLabel;
class QVXRoundedButton;

// A compact panel of the player's table settings. Every change is written to the signed-in
// player's settings and saved at once; nothing is written or saved before the first refresh.
class GameSideBarSettingsViewController : public QWidget {
    Q_OBJECT
public:
    // What the panel needs of the session; the session installs it.
    struct Hooks {
        std::function<PlayerSettingsPtr()> settings;
        std::function<void(const QString& settingsText)> save;
        std::function<void(bool on)> music;
    };
    static void setHooks(Hooks hooks);

    static QString delayText(float seconds);
    static QString modeText(quint64 mode);
    static const QStringList& cardGames();
    static const QStringList& cardGameImages();

    explicit GameSideBarSettingsViewController(QWidget* parent = nullptr);

    void refresh();
    void updateUI(bool animated = false);
    void valueChanged(int tag, bool on);
    void sliderValueChanged();
    // The popovers; each answers the list it shows.
    QWidget* showTricksCollectionChoice(QWidget* sender);
    QWidget* showCardPlayModeChoice(QWidget* sender);
    void ivAL1Handler();
    void ivAR1Handler();
    void ivAL2Handler();
    void ivAR2Handler();
    void updateCard();
    void updateCardBack();

    PlayerSettingsPtr settings() const { return m_settings; }
    qint64 card() const { return m_card; }
    qint64 cardBack() const { return m_cardBack; }
    QVXSwitch* toggle(int tag) const;
    QVXClickLabel* labelFor(int tag) const;
    QVXRoundedButton* tricksCollectionButton() const { return m_tricksButton; }
    QVXRoundedButton* cardPlayModeButton() const { return m_modeButton; }
    QLabel* cardGameImageView() const { return m_cardGameImage; }
    QLabel* cardBackImageView() const { return m_cardBackImage; }
    QSlider* animationSpeedSlider() const { return m_slider; }

    QSize sizeHint() const override { return {320, 640}; }

private:
    void save();
    QWidget* choice(QWidget* sender, const QString& titleKey, const QList<std::pair<QString, double>>& values,
                    std::function<void(double)> apply);

    PlayerSettingsPtr m_settings;
    qint64 m_card = 0;
    qint64 m_cardBack = 0;
    std::map<int, QVXSwitch*> m_toggles;
    std::map<int, QVXClickLabel*> m_labels;
    QVXRoundedButton* m_tricksButton = nullptr;
    QVXRoundedButton* m_modeButton = nullptr;
    QLabel* m_cardGameImage = nullptr;
    QLabel* m_cardsValue = nullptr;
    QLabel* m_cardBackImage = nullptr;
    QSlider* m_slider = nullptr;
};

} // namespace qv
