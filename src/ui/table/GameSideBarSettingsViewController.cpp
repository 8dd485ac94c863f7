/*
 * Builds a panel of controls over the player's settings and writes each change back through hooks
 * that the application installs. The constructor only creates the controls; refresh() fetches the
 * settings object into m_settings, and updateUI() copies its values into them. Switches, the
 * slider and the popup choices then change m_settings and call save(), which hands the whole
 * settings text to the save hook. The arrows beside the pictures step an index and store it in the
 * object the settings hook returns at that moment. Some changes also post a notification so that
 * other views can follow. Until refresh() has obtained settings, the switches, slider and choices
 * store nothing.
 */
#include "ui/table/GameSideBarSettingsViewController.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXClickLabel.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/TableShell.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace qv {

namespace {

// One set of hooks shared by every panel. As a function-local static it is built on first use, so
// setHooks() may run at any point of start-up. A hook may be empty, which is why callers test it
// before the call.
GameSideBarSettingsViewController::Hooks& hooks() {
    static GameSideBarSettingsViewController::Hooks h;
    return h;
}

void post(const QString& name) {
    NotificationCenter::defaultCenter().post(name);
}

// One switch row: the tag links the row to its case in valueChanged() and its entry in updateUI();
// the key is the text to localise.
struct Option {
    int tag;
    const char* key;
};
// The order here is the order on screen; the tags need not be consecutive. A new row needs the
// same tag in updateUI(), to show the stored value, and in valueChanged(), to write it.
const Option kOptions[] = {{1, "Confirm played cards"},
                           {3, "Invert North and South"},
                           {5, "Auto Play Single Cards"},
                           {6, "Display bids advices"},
                           {7, "Display total tricks number"},
                           {8, "playerBlink"},
                           {9, "alertOwnBids"},
                           {10, "displaySouthInLine"},
                           {50, "Play Sounds"},
                           {51, "Play Music"},
                           {53, "PlayVoices"}};

// Raises the first character and leaves the rest alone, so "normal play" becomes "Normal play".
QString capitalised(const QString& text) {
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

// Replaces the whole set, so a hook left empty in h is removed. Open panels pick up a new settings
// source at their next refresh().
void GameSideBarSettingsViewController::setHooks(Hooks h) {
    hooks() = std::move(h);
}

// The values stored as the card game. The position in this list is what m_card holds, so it must
// stay parallel to cardGameImages(): index 2 is "us" here and "US2C" there.
const QStringList& GameSideBarSettingsViewController::cardGames() {
    static const QStringList games{QStringLiteral("fr"), QStringLiteral("fr-4c"), QStringLiteral("us"),
                                   QStringLiteral("us-4c")};
    return games;
}

// Each entry serves twice in updateUI(): as the picture's name and as the localisation key of the
// caption under it.
const QStringList& GameSideBarSettingsViewController::cardGameImages() {
    static const QStringList images{QStringLiteral("FR2C"), QStringLiteral("FR4C"), QStringLiteral("US2C"),
                                    QStringLiteral("US4C")};
    return images;
}

// Exact float comparison works because the popup offers just these values and stores them as
// float: the double 0.1 converted to float equals 0.1f. Any other delay, such as 1.5, gives "?".
QString GameSideBarSettingsViewController::delayText(float seconds) {
    if (seconds == 0.0f)
        return L(QStringLiteral("Never"));
    if (seconds == 0.1f)
        return L(QStringLiteral("immediately"));
    for (int n : {1, 2, 3})
        if (seconds == float(n))
            return countedPhrase(n, QStringLiteral("AfterSecond"), QStringLiteral("AfterSeconds"));
    return QStringLiteral("?");
}

// Mode 1 looks up the key "cardPlayMode1". A mode above 2 has no text and gives an empty string,
// which leaves just the arrow on the button.
QString GameSideBarSettingsViewController::modeText(quint64 mode) {
    return mode <= 2 ? capitalised(L(QStringLiteral("cardPlayMode%1").arg(mode))) : QString();
}

GameSideBarSettingsViewController::GameSideBarSettingsViewController(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(L(QStringLiteral("GameSettings")), this);
    title->setFont(UIDefs::fontOfSize(20));
    column->addWidget(title);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Option& option : kOptions) {
        auto* label = new QVXClickLabel(this);
        label->setText(L(QString::fromLatin1(option.key)));
        label->setWordWrap(true);
        label->setFont(UIDefs::fontOfSize(14));
        auto* toggle = new QVXSwitch(this);
        toggle->defaultColor();
        toggle->setFixedSize(toggle->sizeHint());
        const int tag = option.tag;
        // A click on the switch or on its label flips it and writes the setting.
        const auto flip = [this, toggle, tag] {
            // The switch is flipped first, so that the isOn() read on the next line is the new
            // state. Label and switch share this closure and therefore behave alike.
            toggle->setOnNoNotif(!toggle->isOn(), true);
            valueChanged(tag, toggle->isOn());
        };
        toggle->setClickHandler([flip](QVXSwitch*) { flip(); });
        label->setClickHandler(flip);
        m_toggles[tag] = toggle;
        m_labels[tag] = label;
        grid->addWidget(label, row, 0);
        grid->addWidget(toggle, row++, 1, Qt::AlignRight);
    }
    // Makes a button that passes itself to its handler, because the popover is placed relative to
    // the widget that opened it. The titles come later, from updateUI().
    const auto button = [this](std::function<void(QWidget*)> open) {
        auto* b = new QVXRoundedButton(this);
        b->setFont(UIDefs::fontOfSize(14));
        b->setColor(QColor(235, 235, 235));
        b->setBorderColor(QColor(222, 222, 222));
        b->setBorderWidth(1);
        b->setRadius(5);
        b->setTitleColor(QVColors::buttonGrey());
        b->setClickHandler([open](QVXRoundedButton* self) { open(self); });
        return b;
    };
    m_tricksButton = button([this](QWidget* self) { showTricksCollectionChoice(self); });
    m_modeButton = button([this](QWidget* self) { showCardPlayModeChoice(self); });
    grid->addWidget(new QLabel(L(QStringLiteral("Auto collect tricks")), this), row, 0);
    grid->addWidget(m_tricksButton, row++, 1);
    grid->addWidget(new QLabel(L(QStringLiteral("cardPlayMode")), this), row, 0);
    grid->addWidget(m_modeButton, row++, 1);
    column->addLayout(grid);

    // Adds a caption and a line with a picture between two arrows. The label is returned through
    // the reference to a member, so that updateUI() can set its picture; the reference is used
    // only during this call.
    const auto arrows = [this, column](const QString& key, QLabel*& image, std::function<void()> left,
                                       std::function<void()> right) {
        column->addWidget(new QLabel(L(key), this));
        auto* line = new QHBoxLayout;
        auto* l = new QVXClickLabel(this);
        l->setText(QStringLiteral("◀"));
        l->setClickHandler(std::move(left));
        auto* r = new QVXClickLabel(this);
        r->setText(QStringLiteral("▶"));
        r->setClickHandler(std::move(right));
        image = new QLabel(this);
        image->setFixedSize(90, 72);
        image->setAlignment(Qt::AlignCenter);
        line->addWidget(l);
        line->addWidget(image, 1, Qt::AlignCenter);
        line->addWidget(r);
        column->addLayout(line);
    };
    arrows(
        QStringLiteral("Game cards"), m_cardGameImage, [this] { ivAL1Handler(); },
        [this] { ivAR1Handler(); });
    m_cardsValue = new QLabel(this);
    m_cardsValue->setAlignment(Qt::AlignCenter);
    column->addWidget(m_cardsValue);
    arrows(
        QStringLiteral("Cards Back image:"), m_cardBackImage, [this] { ivAL2Handler(); },
        [this] { ivAR2Handler(); });
    column->addWidget(new QLabel(L(QStringLiteral("Animationspeed")), this));
    m_slider = new QSlider(Qt::Horizontal, this);
    // Whole percent: position 35 stands for a stored speed of 0.35.
    m_slider->setRange(0, 100);
    connect(m_slider, &QSlider::valueChanged, this, [this] { sliderValueChanged(); });
    column->addWidget(m_slider);
    // The stretch takes up spare height, which keeps the controls together at the top.
    column->addStretch();
}

// Null for a tag without a row in kOptions.
QVXSwitch* GameSideBarSettingsViewController::toggle(int tag) const {
    const auto it = m_toggles.find(tag);
    return it == m_toggles.end() ? nullptr : it->second;
}

QVXClickLabel* GameSideBarSettingsViewController::labelFor(int tag) const {
    const auto it = m_labels.find(tag);
    return it == m_labels.end() ? nullptr : it->second;
}

// Call this before the panel is used and whenever the settings object may have been replaced.
// Without a hook m_settings becomes null, and the controls keep what they last showed.
void GameSideBarSettingsViewController::refresh() {
    m_settings = hooks().settings ? hooks().settings() : nullptr;
    updateUI(false);
}

// Copies the settings into the controls and the two picture indices. The argument has no effect.
void GameSideBarSettingsViewController::updateUI(bool) {
    if (!m_settings)
        return;
    const PlayerSettings& s = *m_settings;
    // Tag 7 is inverted: its switch is on when levFrenchDisplay is false. valueChanged() inverts
    // it again when writing, so the two must change together.
    const std::pair<int, bool> states[] = {{10, s.displaySouthInLine()},
                                           {1, s.confirmPlayedCards()},
                                           {3, s.invertNS()},
                                           {5, s.autoPlaySingleCard()},
                                           {6, s.displayBidsAdvices()},
                                           {7, !s.levFrenchDisplay()},
                                           {50, s.playSounds()},
                                           {51, s.playMusic()},
                                           {53, s.playVoices()},
                                           {8, s.playerBlink()},
                                           {9, s.alert()}};
    // The result of toggle() is used without a null check, so each tag in this table must also be
    // in kOptions.
    for (const auto& [tag, on] : states)
        toggle(tag)->setInitialState(on);
    m_tricksButton->setTitle(QStringLiteral(" %1 ▼").arg(delayText(s.autoCollectTricks())));
    m_modeButton->setTitle(QStringLiteral(" %1 ▼ ").arg(modeText(s.cardPlayMode())));
    // An unknown card game gives -1; the previous index, picture and caption then stay.
    const qsizetype game = cardGames().indexOf(s.cardGame());
    if (game >= 0) {
        m_card = game;
        m_cardGameImage->setPixmap(ImageRegistry::named(cardGameImages().at(game), QSizeF(90, 72)));
        m_cardsValue->setText(L(cardGameImages().at(game)));
    }
    // The index is kept even when it is outside 0..9. The picture is then blank, and the next
    // arrow click brings the index back into range.
    m_cardBack = qint64(s.cardBackIndex());
    static const char* const backs[] = {"vintageback",   "redback",    "greenback",      "orangeback",
                                        "quavindelback", "blackback",  "quavindelback2", "new2_blue",
                                        "new1_purple",   "classicback"};
    m_cardBackImage->setPixmap(
        m_cardBack >= 0 && m_cardBack <= 9
            ? ImageRegistry::named(QString::fromLatin1(backs[m_cardBack]), QSizeF(46, 72))
            : QPixmap());
    // QSlider emits valueChanged for values set by code too. Without the blocker, showing the
    // settings would write the rounded speed back and save it.
    const QSignalBlocker still(m_slider);
    // Rounding undoes the division by 100 in sliderValueChanged(): 0.35 returns to 35 even if the
    // float product is slightly off.
    m_slider->setValue(qRound(s.animationSpeed() * 100));
}

// Writes the complete settings, not just the changed one. Does nothing without settings or without
// a save hook.
void GameSideBarSettingsViewController::save() {
    if (m_settings && hooks().save)
        hooks().save(m_settings->toString());
}

void GameSideBarSettingsViewController::valueChanged(int tag, bool on) {
    // Before the first refresh there is nothing to write, and an empty text must never be saved.
    if (!m_settings)
        return;
    PlayerSettings& s = *m_settings;
    switch (tag) {
    case 1:
        s.setConfirmPlayedCards(on);
        break;
    case 2:
        s.setClaimEnabled(on);
        break;
    case 3:
        s.setInvertNS(on);
        // Sent after the setter, so a listener that reads this settings object finds the new
        // value; the text is saved afterwards, at the end of the method.
        post(kSettingsInvertNSChanged);
        break;
    case 4:
        s.setAutoCollectTricks(on ? 1.0f : 0.0f);
        break;
    case 5:
        s.setAutoPlaySingleCard(on);
        break;
    case 6:
        s.setDisplayBidsAdvices(on);
        break;
    case 7:
        s.setLevFrenchDisplay(!on);
        break;
    case 8:
        s.setPlayerBlink(on);
        break;
    case 9:
        s.setAlert(on);
        break;
    case 10:
        s.setDisplaySouthInLine(on);
        post(kSettingsSouthDisplayChanged);
        break;
    case 50:
        s.setPlaySounds(on);
        break;
    case 51:
        s.setPlayMusic(on);
        // Lets the music follow the switch at once instead of waiting for something to read the
        // setting.
        if (hooks().music)
            hooks().music(on);
        break;
    case 53:
        s.setPlayVoices(on);
        break;
    default:
        break;
    }
    save();
}

// With QSlider's default tracking this runs at each step of a drag, not just on release, and each
// step is saved.
void GameSideBarSettingsViewController::sliderValueChanged() {
    if (!m_settings)
        return;
    m_settings->setAnimationSpeed(float(m_slider->value()) / 100.0f);
    save();
}

// Shows a popup with one button per value plus Cancel. Values travel as double so that delays and
// modes can share the code; apply converts them back. It runs only when m_settings is set, so the
// callers' lambdas use it unchecked.
QWidget* GameSideBarSettingsViewController::choice(QWidget* sender, const QString& titleKey,
                                                   const QList<std::pair<QString, double>>& values,
                                                   std::function<void(double)> apply) {
    auto* list = new QWidget;
    list->setFixedWidth(280);
    auto* column = new QVBoxLayout(list);
    auto* title = new QLabel(L(titleKey), list);
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(55);
    column->addWidget(title);
    // Captures by reference because it is called only while choice() runs; the action itself is
    // copied into the button's handler, which outlives the call.
    const auto add = [&](const QString& text, const QColor& colour, std::function<void()> action) {
        auto* b = new QVXRoundedButton(list);
        b->setTitle(text);
        b->setColor(colour);
        b->setTitleColor(Qt::white);
        b->setCommon(true);
        b->setFixedHeight(36);
        b->setClickHandler([action](QVXRoundedButton*) { action(); });
        column->addWidget(b);
    };
    for (const auto& [text, value] : values) {
        // A plain copy, since C++17 does not let a lambda capture a structured binding.
        const double v = value;
        add(text, QVColors::buttonGrey(), [this, apply, v] {
            if (m_settings) {
                apply(v);
                save();
                // Fetches the settings again and updates the title of the button that opened the
                // popup. The popup closes afterwards, also when there were no settings to change.
                refresh();
            }
            TableShell::current().closePopup();
        });
    }
    add(L(QStringLiteral("Cancel")), QVColors::red(), [] { TableShell::current().closePopup(); });
    TableShell::current().showPopover(list, sender);
    return list;
}

// The texts match what delayText() gives for the same values, so the button later shows the chosen
// line.
QWidget* GameSideBarSettingsViewController::showTricksCollectionChoice(QWidget* sender) {
    QList<std::pair<QString, double>> values{{L(QStringLiteral("Never")), 0.0},
                                             {L(QStringLiteral("immediately")), 0.1}};
    for (int n : {1, 2, 3})
        values.append({delayText(float(n)), double(n)});
    return choice(sender, QStringLiteral("Auto collect tricks"), values,
                  [this](double v) { m_settings->setAutoCollectTricks(float(v)); });
}

QWidget* GameSideBarSettingsViewController::showCardPlayModeChoice(QWidget* sender) {
    QList<std::pair<QString, double>> values;
    for (int mode = 0; mode <= 2; ++mode)
        values.append({modeText(quint64(mode)), double(mode)});
    return choice(sender, QStringLiteral("cardPlayMode"), values,
                  [this](double v) { m_settings->setCardPlayMode(quint64(v)); });
}

// In C++ the remainder keeps the sign of the dividend: from 0, -1 % 4 is -1, which the test turns
// into 3, the last card game.
void GameSideBarSettingsViewController::ivAL1Handler() {
    m_card = (m_card - 1) % 4;
    if (m_card < 0)
        m_card = 3;
    updateCard();
}

void GameSideBarSettingsViewController::ivAR1Handler() {
    m_card = (m_card + 1) % 4;
    updateCard();
}

void GameSideBarSettingsViewController::ivAL2Handler() {
    m_cardBack = (m_cardBack - 1) % 10;
    if (m_cardBack < 0)
        m_cardBack = 9;
    updateCardBack();
}

// Steps forward from 9 to 0. The test matters for a negative index: -5 gives -4 % 10 = -4, which
// becomes 9.
void GameSideBarSettingsViewController::ivAR2Handler() {
    m_cardBack = (m_cardBack + 1) % 10;
    if (m_cardBack < 0)
        m_cardBack = 9;
    updateCardBack();
}

// Stores the game in the object the hook returns now, while updateUI() displays m_settings. The
// new picture therefore appears when both are the object that refresh() fetched.
void GameSideBarSettingsViewController::updateCard() {
    const PlayerSettingsPtr s = hooks().settings ? hooks().settings() : nullptr;
    if (!s)
        return;
    // QList::at() requires a valid index, so an index outside 0..3 leaves the stored game as it
    // is.
    if (m_card >= 0 && m_card <= 3)
        s->setCardGame(cardGames().at(m_card));
    s->setDirty(true);
    post(kSettingsCardGameChanged);
    if (hooks().save)
        hooks().save(s->toString());
    updateUI(false);
}

// The arrow handlers have already wrapped m_cardBack into 0..9, so the conversion to unsigned
// keeps its value. The notification goes last, once the setting is stored and saved and this panel
// is updated.
void GameSideBarSettingsViewController::updateCardBack() {
    const PlayerSettingsPtr s = hooks().settings ? hooks().settings() : nullptr;
    if (!s)
        return;
    s->setCardBackIndex(quint64(m_cardBack));
    s->setDirty(true);
    if (hooks().save)
        hooks().save(s->toString());
    updateUI(false);
    post(kSettingsCardBackChanged);
}

} // namespace qv
