/*
 * Decides what a click on a bar tab does, without touching a widget. selectTab() copies the old
 * state, changes the copy and sets flags that tell the caller which panels to release or make.
 */
#include "live/LiveBarRules.h"

namespace qv {

std::optional<QVXTVBarBtnTags> barTagFromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue > 7)
        return std::nullopt;
    return QVXTVBarBtnTags(rawValue);
}

bool LiveBarRules::isPanelTab(int tag) {
    // An unknown tag is read as comments, which falls to the default and gives false.
    switch (barTagFromRawValue(tag).value_or(QVXTVBarBtnTags::comments)) {
    case QVXTVBarBtnTags::deals:
    case QVXTVBarBtnTags::results:
    case QVXTVBarBtnTags::ranking:
    case QVXTVBarBtnTags::settings:
    case QVXTVBarBtnTags::debug:
        return true;
    default:
        return false;
    }
}

LiveBarStep LiveBarRules::selectTab(const LiveBarState& state, int tag) {
    LiveBarStep step;
    step.next = state;
    const bool hasCurrent = state.currentTabIndex >= 0;
    if (isPanelTab(tag)) {
        if (tag != state.currentTabIndex) {
            // With no panel open there is nothing to release, only one to make.
            step.releaseCurrent = hasCurrent;
            step.makeCurrent = true;
            step.next.currentTabIndex = tag;
        } else if (state.comments) {
            // The open tab closes; the comments take the whole container.
            step.releaseCurrent = true;
            step.next.currentTabIndex = -1;
        }
        return step;
    }
    // Outside 0 to 7 nothing happens; deals stands in as a tab that the switch ignores.
    switch (barTagFromRawValue(tag).value_or(QVXTVBarBtnTags::deals)) {
    case QVXTVBarBtnTags::comments:
        if (!state.comments) {
            step.makeComments = true;
            step.next.comments = true;
        } else if (hasCurrent) {
            step.releaseComments = true;
            step.next.comments = false;
        }
        break;
    case QVXTVBarBtnTags::video:
        step.toggleVideo = true;
        break;
    case QVXTVBarBtnTags::otherTable:
        step.switchTable = true;
        break;
    default:
        break;
    }
    return step;
}

bool LiveBarRules::rankingShown(const QVTVMatch* match) {
    return match && match->contest() && match->contest()->rankingAvailable();
}

bool LiveBarRules::otherTableShown(const QVTVMatch* match) {
    return match && match->tables().size() == 2;
}

} // namespace qv
