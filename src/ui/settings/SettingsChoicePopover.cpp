/*
 * Turns a list of options into a popover of buttons, adds "Cancel" as the last one and shows it at
 * the sender. Nothing is reported back from here: a choice reaches the page only through its
 * option's callback.
 */
#include "ui/settings/SettingsChoicePopover.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

namespace qv {

QVXPopupBasic* SettingsChoicePopover::show(QWidget* sender, const QString& titleKey,
                                           const QList<Option>& options) {
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    popup->topBgHeight = 55;
    popup->width = 280;
    popup->titleStr = L(titleKey);
    QList<QVXPopupButtonDataPtr> buttons;
    for (const Option& option : options) {
        // The callback is copied into the button, so the caller's option list need not outlive
        // this call.
        buttons << QVXPopupButtonData::make(
            option.text,
            [chosen = option.chosen](QVXRoundedButton*) {
                if (chosen)
                    chosen();
                // Closing comes after the callback, so an option without one still closes the
                // popover.
                QVXPopupManager::sharedManager().closePopover();
            },
            QVColors::buttonGrey(), Qt::white);
    }
    buttons << QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")),
        [](QVXRoundedButton*) { QVXPopupManager::sharedManager().closePopover(); }, QVColors::red(),
        Qt::white);
    popup->btnStaticDatas = buttons;
    QVXPopupManager::sharedManager().showPopover(popup, sender, false);
    return popup;
}

} // namespace qv
