/*
 * Builds the game settings rows from one static table and writes edits back to the PlayerSettings
 * object supplied by the base page. Rows with a tag become toggles; the others are chosen by row
 * number as choice, card or slider cells. A cell's callback changes the setting, posts a
 * notification for some of them, and saves. Choice rows then patch their own text, while the card
 * rows reload the whole list. Without settings the list is empty and the callbacks return without
 * writing.
 */
#include "ui/settings/QVXAccountGameSettingsViewController.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "settings/GameSettingsChoices.h"
#include "settings/SettingsNotifications.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/SettingsCardsCell.h"
#include "ui/settings/SettingsChoiceCell.h"
#include "ui/settings/SettingsChoicePopover.h"
#include "ui/settings/SettingsSliderCell.h"
#include "ui/settings/SettingsToggleCell.h"

#include <QPointer>

namespace qv {

namespace {

using Choices = GameSettingsChoices;

// An entry's position in kRows is its row number and must agree with the Row enum: entry 10, "Game
// cards", is facesRow. The tag is a separate number that Choices uses to find the setting, so row
// 1 carries tag 10 and row 4 tag 17.
struct RowText {
    const char* titleKey;
    int tag;
};

// By row: the title key and the toggle tag (-1: not a toggle).
constexpr RowText kRows[QVXAccountGameSettingsViewController::kRowCount] = {
    {"cardPlayMode", -1},         {"Confirm played cards", 10},
    {"Auto collect tricks", -1},  {"Invert North and South", 12},
    {"displaySouthInLine", 17},   {"Auto Play Single Cards", 11},
    {"Display bids advices", 14}, {"Display total tricks number", 13},
    {"playerBlink", 15},          {"bidAlerts", 16},
    {"Game cards", -1},           {"Cards Back image:", -1},
    {"Animationspeed", -1},       {"tableBrightness", -1},
};

void post(const QString& name, const QVariantMap& info = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, info);
}

} // namespace

QVXAccountGameSettingsViewController::QVXAccountGameSettingsViewController(QWidget* parent)
    : SettingsPage(parent) {}

int QVXAccountGameSettingsViewController::tagOfRow(int row) {
    // Out-of-range rows get the same -1 as rows that are not toggles: tagOfRow(3) is 12, while
    // tagOfRow(2) and tagOfRow(14) are both -1.
    return row >= 0 && row < kRowCount ? kRows[row].tag : -1;
}

void QVXAccountGameSettingsViewController::reloadData() {
    if (!tableView())
        return;
    // The count drops to 0 without settings because makeCell dereferences them unchecked.
    tableView()->reload(settings() ? kRowCount : 0, [this](int row) {
        const bool cards = row == facesRow || row == backsRow;
        QWidget* cell = makeCell(row);
        // A choice's value wraps on a narrow page: its row grows with it.
        if (row == modeRow || row == delayRow) {
            // The height handed over below is 0, so this minimum is what keeps a one-line value as
            // tall as the neighbouring rows.
            cell->setMinimumHeight(kRowHeight);
            return ConventionList::Row{cell, 0, 0};
        }
        return ConventionList::Row{cell, cards ? kCardsRowHeight : kRowHeight, 0};
    });
}

// Needs settings() to be non-null and row to lie within kRows. The callbacks capture a QPointer to
// the page and fetch settings() again when they run, instead of holding on to the reference s.
QWidget* QVXAccountGameSettingsViewController::makeCell(int row) {
    const PlayerSettings& s = *settings();
    const QPointer<QVXAccountGameSettingsViewController> self(this);
    const QString title = L(QString::fromLatin1(kRows[row].titleKey));
    // Toggles are settled here by tag, so the switch below sees only rows 0, 2, 10, 11, 12 and 13.
    if (const int tag = kRows[row].tag; tag >= 0) {
        return new SettingsToggleCell(title, row == 9 ? QStringLiteral("alert") : QString(),
                                      Choices::toggle(s, tag), tag, [self](int t, bool on) {
                                          if (self)
                                              self->onToggle(t, on);
                                      });
    }
    switch (row) {
    case modeRow:
        return new SettingsChoiceCell(title, Choices::cardPlayModeText(s.cardPlayMode()),
                                      [self](QWidget* sender) {
                                          if (self)
                                              self->chooseMode(sender);
                                      });
    case delayRow:
        return new SettingsChoiceCell(title, Choices::delayText(s.autoCollectTricks()),
                                      [self](QWidget* sender) {
                                          if (self)
                                              self->chooseDelay(sender);
                                      });
    case facesRow:
    case backsRow: {
        // Both card rows share this callback; the captured row tells onChangeCards whether faces
        // or backs are stepped.
        auto* cell = new SettingsCardsCell(title, [self, row](int step) {
            if (self)
                self->onChangeCards(row, step);
        });
        if (row == backsRow) {
            // faceIndex yields nothing when the stored card game matches no known set. The cell
            // then gets no picture and m_cardFront keeps its former value, which is 0 at first.
            cell->show(Choices::backImage(s.cardBackIndex()), QString());
        } else if (const auto index = Choices::faceIndex(s.cardGame())) {
            // Kept in step with the stored game, so that onChangeCards steps from the set on
            // display.
            m_cardFront = *index;
            const QString image = Choices::faceSets().at(*index).image;
            // The image name doubles as the localization key of the caption.
            cell->show(image, L(image));
        }
        return cell;
    }
    case speedRow:
        return new SettingsSliderCell(title, s.animationSpeed(), [self](float value) {
            if (!self || !self->settings())
                return;
            // Each value the slider reports is stored and saved; no notification is posted for the
            // speed.
            self->settings()->setAnimationSpeed(value);
            self->save();
        });
    // Only row 13, the brightness, gets here. A new row with tag -1 needs its own case, or it
    // would turn into a second brightness slider.
    default:
        return new SettingsSliderCell(title, s.tableBrightness(), [self](float value) {
            if (!self || !self->settings())
                return;
            self->settings()->setTableBrightness(value);
            // Unlike the other notifications posted here, this one carries the new value with it.
            post(kSettingsTableBrightnessChanged, {{QStringLiteral("value"), value}});
            self->save();
        });
    }
}

void QVXAccountGameSettingsViewController::onToggle(int tag, bool on) {
    if (!settings())
        return;
    QString notification;
    // setToggle also fills in the name of a notification where the setting has one; an empty name
    // means there is nothing to announce.
    Choices::setToggle(*settings(), tag, on, &notification);
    if (!notification.isEmpty())
        post(notification);
    save();
}

void QVXAccountGameSettingsViewController::chooseMode(QWidget* sender) {
    const QPointer<QVXAccountGameSettingsViewController> self(this);
    QList<SettingsChoicePopover::Option> options;
    const QStringList texts = Choices::cardPlayModeChoices();
    // The position in the list is the stored mode: picking the third text stores 2. Reordering
    // cardPlayModeChoices would change the meaning of saved settings.
    for (int mode = 0; mode < texts.size(); ++mode) {
        options.append({texts.at(mode), [self, mode, text = texts.at(mode)] {
                            if (!self || !self->settings())
                                return;
                            self->settings()->setCardPlayMode(quint64(mode));
                            self->save();
                            // The cell is looked up at the time of the choice, because a reload
                            // may have replaced the one the popover was opened from.
                            if (auto* cell =
                                    qobject_cast<SettingsChoiceCell*>(self->tableView()->cell(modeRow))) {
                                cell->setValueText(text);
                                // The new text may wrap to a different number of lines, so the
                                // rows are measured again.
                                self->tableView()->fitRows();
                            }
                        }});
    }
    SettingsChoicePopover::show(sender, QStringLiteral("cardPlayMode"), options);
}

void QVXAccountGameSettingsViewController::chooseDelay(QWidget* sender) {
    const QPointer<QVXAccountGameSettingsViewController> self(this);
    QList<SettingsChoicePopover::Option> options;
    for (const Choices::Delay& delay : Choices::delayChoices()) {
        // The delay is captured by value, since the callback runs after the loop variable is gone.
        options.append({delay.buttonText, [self, delay] {
                            if (!self || !self->settings())
                                return;
                            // The seconds are what gets stored; the button text is just for
                            // display and goes into the row below.
                            self->settings()->setAutoCollectTricks(delay.seconds);
                            self->save();
                            if (auto* cell =
                                    qobject_cast<SettingsChoiceCell*>(self->tableView()->cell(delayRow))) {
                                cell->setValueText(delay.buttonText);
                                self->tableView()->fitRows();
                            }
                        }});
    }
    SettingsChoicePopover::show(sender, QStringLiteral("Auto collect tricks"), options);
}

void QVXAccountGameSettingsViewController::onChangeCards(int row, int step) {
    if (!settings())
        return;
    if (row == facesRow) {
        // Faces are stepped by their index in faceSets, but the setting holds that set's cardGame,
        // which is why the index lives in m_cardFront. Backs are stored as an index and need no
        // such member.
        m_cardFront = Choices::stepFace(m_cardFront, step);
        settings()->setCardGame(Choices::faceSets().at(m_cardFront).cardGame);
        post(kSettingsCardGameChanged);
    } else {
        settings()->setCardBackIndex(Choices::stepBack(settings()->cardBackIndex(), step));
        post(kSettingsCardBackChanged);
    }
    save();
    // Rebuilding the cells shows the new picture and derives m_cardFront again from the stored
    // game.
    reloadData();
}

} // namespace qv
