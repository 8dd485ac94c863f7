/*
 * Keeps what the profile blocks share, namely the page, the last record and the fonts, and a table
 * that turns a class name into a block. Makers are registered first; create() then looks one up
 * and calls it. Registering a name again replaces its maker.
 */
#include "ui/community/ProfileBlockViewController.h"

#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/UIDefs.h"

#include <QHash>
#include <QLabel>

namespace qv {

namespace {

// Built on the first call, so a registration that runs during static initialisation finds the
// table ready.
QHash<QString, ProfileBlockViewController::Maker>& makers() {
    static QHash<QString, ProfileBlockViewController::Maker> table;
    return table;
}

} // namespace

ProfileBlockViewController::ProfileBlockViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_blockLineTitleFont(UIDefs::boldFontOfSize(16))
    , m_blockLineFont(UIDefs::fontOfSize(14)) {}

QVXPlayerProfileViewController* ProfileBlockViewController::parentVC() const {
    return m_parentVC;
}

void ProfileBlockViewController::setTitleLabel(QLabel* label) {
    m_titleLabel = label;
    if (label)
        label->setFont(UIDefs::boldFontOfSize(16));
}

void ProfileBlockViewController::setupBlock(QVXPlayerProfileViewController* page) {
    m_parentVC = page;
}

void ProfileBlockViewController::updateBlock(const QVQuaPlayerPtr& player) {
    m_player = player;
}

void ProfileBlockViewController::registerBlock(const QString& className, Maker maker) {
    makers().insert(className, std::move(maker));
}

void ProfileBlockViewController::unregisterBlock(const QString& className) {
    makers().remove(className);
}

// A name registered with an empty maker also gives null, as calling an empty std::function would
// throw.
ProfileBlockViewController* ProfileBlockViewController::create(const QString& className) {
    const auto it = makers().constFind(className);
    return it == makers().constEnd() || !*it ? nullptr : (*it)();
}

} // namespace qv
