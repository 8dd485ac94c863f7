/*
 * Declares the selector's row widget, a plain QWidget rather than a table cell. Its owner sets the
 * controller and the federation separately, and a click counts only when both are present.
 */
#pragma once

#include "records/Federation.h"
#include "ui/federations/QVXFederationSelectorViewController.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace qv {

class FederationButton;

// A federation of the selector: logo, two lines and its "Choose" button.
class FederationSelectorViewControllerCell : public QWidget {
    Q_OBJECT
public:
    // Height of the size hint; the 40-pixel logo and the 32-pixel button both fit in it.
    static constexpr int kHeight = 60;

    explicit FederationSelectorViewControllerCell(QWidget* parent = nullptr);

    void setParentVC(QVXFederationSelectorViewController* parentVC) { m_parentVC = parentVC; }
    void configure(const FederationPtr& federation);
    const FederationPtr& federation() const { return m_federation; }
    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QLabel* icon() const { return m_icon; }
    FederationButton* btn() const { return m_btn; }

    void onBtn();

    QSize sizeHint() const override { return {400, kHeight}; }

private:
    // Weak, so a row that outlives its controller ignores clicks instead of calling a destroyed
    // object.
    QPointer<QVXFederationSelectorViewController> m_parentVC;
    FederationPtr m_federation;
    QLabel* m_icon = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    FederationButton* m_btn = nullptr;
};

} // namespace qv
