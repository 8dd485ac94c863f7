/*
 * Keeps the country box, the flag and the chosen code in step. A choice in the box goes to
 * onCountryBox, which turns the index into a code, updates the flag and then emits countryChosen.
 * reset() clears all three and leaves that signal out.
 */
#include "ui/teams/TeamCountryFilter.h"

#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/UIDefs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace qv {

TeamCountryFilter::TeamCountryFilter(QWidget* parent)
    : QWidget(parent)
    , m_box(new QComboBox(this))
    , m_flag(new FlagViewX(this))
    , m_list(EnvInfo::sharedEnvInfo().getCountryArray(), &LocaleText::countryName) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_flag->setBorder(true);
    m_flag->setFixedSize(30, 20);
    row->addWidget(m_flag);
    m_box->setObjectName(QStringLiteral("countryBox"));
    m_box->setFont(UIDefs::fontOfSize(14));
    m_box->setMinimumWidth(200);
    m_box->setMaxVisibleItems(20);
    m_box->setPlaceholderText(L(QStringLiteral("filterByCountry")));
    // "All" takes index 0, so the names start at 1, and codeForEntry is given the index with that
    // shift.
    m_box->addItem(L(QStringLiteral("All")));
    m_box->addItems(m_list.names());
    row->addWidget(m_box, 1);
    reset();
    connect(m_box, &QComboBox::activated, this, &TeamCountryFilter::onCountryBox);
}

void TeamCountryFilter::reset() {
    const QSignalBlocker quiet(m_box);
    // No entry shown: the box reads "filterByCountry".
    m_box->setCurrentIndex(-1);
    m_code.reset();
    m_flag->setFlag(QString());
    m_flag->hide();
}

void TeamCountryFilter::onCountryBox(int index) {
    m_code = m_list.codeForEntry(index);
    if (m_code) {
        m_flag->setFlag(*m_code);
        m_flag->show();
    } else {
        // An entry without a code returns the box to its placeholder; countryChosen still follows,
        // so listeners learn that the filter is gone.
        reset();
    }
    Q_EMIT countryChosen();
}

} // namespace qv
